#pragma once
// A text widget: TrueType text (stage::Label) whose size is the text's.

#include "stage/Label.h"
#include "stage/ui/Widget.h"

#include <string>

namespace stage {

/// A text of a layout.
class TextLabel : public Widget {
public:
    /// An empty text in the default font at 24 units.
    static TextLabel* create();
    bool init() override;

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    /// Changes the TrueType font file (empty: the default font).
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return fontFile_; }
    void setTextAlignment(TextAlignment alignment);
    TextAlignment getTextAlignment() const { return alignment_; }
    /// The label that draws the text, or null when no font could be loaded.
    Label* getLabel() const { return label_; }

private:
    void rebuild();
    void fitToText();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 24.0f;
    TextAlignment alignment_ = TextAlignment::Left;
    Label* label_ = nullptr; // a child
};

} // namespace stage
