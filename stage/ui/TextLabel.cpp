/*
 * Wraps a Label child and keeps the widget's size equal to the text's. The text, font, size and
 * alignment are stored here as well as in the label, so rebuild can make a new label from them at
 * any time.
 */
#include "stage/ui/TextLabel.h"

namespace stage {

TextLabel* TextLabel::create() {
    return createAutoreleased<TextLabel>();
}

bool TextLabel::init() {
    if (!Widget::init()) {
        return false;
    }
    fontFile_ = Label::defaultFontFile();
    rebuild();
    return true;
}

void TextLabel::setText(const std::string& text) {
    text_ = text;
    // Without a label the text is only stored, and the next successful rebuild picks it up.
    if (label_) {
        label_->setString(text);
        fitToText();
    }
}

void TextLabel::setFontSize(float size) {
    fontSize_ = size;
    if (label_) {
        label_->setFontSize(size);
        fitToText();
    }
}

void TextLabel::setFontName(const std::string& fontFile) {
    fontFile_ = fontFile.empty() ? Label::defaultFontFile() : fontFile;
    rebuild();
}

void TextLabel::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    if (label_) {
        label_->setAlignment(alignment);
        fitToText();
    }
}

void TextLabel::rebuild() {
    if (label_) {
        // The pointer is cleared along with the child, so a failed create leaves null, which the
        // setters check for.
        removeChild(label_);
        label_ = nullptr;
    }
    // A font that cannot be loaded is logged by the label (which falls back to the default font).
    label_ = Label::create(text_, fontFile_, fontSize_);
    if (label_) {
        // A bottom-left anchor lines the label up with the widget's own rectangle.
        label_->setAnchorPoint({0.0f, 0.0f});
        label_->setAlignment(alignment_);
        addChild(label_);
        fitToText();
    }
}

void TextLabel::fitToText() {
    // Needs a label; callers check for one first.
    setContentSize(label_->getContentSize());
}

} // namespace stage
