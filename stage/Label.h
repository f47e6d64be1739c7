#pragma once
// Text drawn with a TrueType font, rasterised once per change of text, font or size.

#include "stage/Sprite.h"

#include <string>

namespace stage {

/// Horizontal alignment of the lines of a label.
enum class TextAlignment { Left, Center, Right };

/// A line (or lines, split at '\n') of text.
class Label : public Sprite {
public:
    /// text in the font file fontFile (a .ttf found through FileUtils, or an absolute path) at
    /// fontSize design units; null when the font cannot be loaded.
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize);
    virtual bool initWithText(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setAlignment(TextAlignment alignment);
    /// The font used when a layout or the game names none: "fonts/DejaVuSans.ttf".
    static const char* defaultFontFile();

private:
    void render();
    std::string text_;
    std::string fontFile_;
    std::string fontData_;
    float fontSize_ = 24.0f;
    TextAlignment alignment_ = TextAlignment::Left;
};

} // namespace stage
