/*
 * Draws one of three pictures according to the widget's state and carries an optional title label
 * as a child. Changes of text or font go through rebuildTitle(), which makes a new label from the
 * stored title settings, and setContentSize() keeps that label centred.
 */
#include "stage/ui/Button.h"

#include "stage/Label.h"

namespace stage {

Button* Button::create() {
    return createAutoreleased<Button>();
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    titleFont_ = Label::defaultFontFile();
    setTouchEnabled(true);
    return true;
}

bool Button::loadPictures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    bool loaded = normal_.load(normal);
    // load() stands first so that it runs even after an earlier picture failed.
    loaded = pressed_.load(pressed) && loaded;
    loaded = disabled_.load(disabled) && loaded;
    if (normal_.isLoaded()) {
        setContentSize(normal_.getSize());
    }
    return loaded;
}

void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    rebuildTitle();
}

void Button::setTitleFont(const std::string& fontFile, float size) {
    titleFont_ = fontFile.empty() ? Label::defaultFontFile() : fontFile;
    titleSize_ = size;
    rebuildTitle();
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    if (title_) {
        title_->setColor(color);
    }
}

// Replaces the label, so a pointer from getTitleLabel() must not be kept across a change of text
// or font.
void Button::rebuildTitle() {
    if (title_) {
        removeChild(title_);
        title_ = nullptr;
    }
    if (titleText_.empty()) {
        return;
    }
    // A font that cannot be loaded is logged by the label; the button then has no title.
    title_ = Label::create(titleText_, titleFont_, titleSize_);
    if (title_) {
        title_->setAnchorPoint({0.5f, 0.5f});
        title_->setColor(titleColor_);
        addChild(title_, 1);
        setContentSize(getContentSize()); // centres the title
    }
}

void Button::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (title_) {
        // The title is anchored at its middle: a 200 x 80 button puts it at (100, 40).
        title_->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
}

void Button::draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
                  const Color3B& color) {
    // A disabled button without a disabled picture shows the normal one, never the pressed one.
    const WidgetPicture* face = &normal_;
    if (!isEnabled() && disabled_.isLoaded()) {
        face = &disabled_;
    } else if (isEnabled() && isHighlighted() && pressed_.isLoaded()) {
        face = &pressed_;
    }
    face->draw(renderer, nodeToWindow, {Vec2{}, getContentSize()}, opacity, color);
}

} // namespace stage
