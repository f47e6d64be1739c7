#pragma once
// Text drawn with a TrueType font, rasterised once per change of text, font size or alignment into
// a white picture whose alpha is the ink; the node colour tints it. The picture has the screen's
// pixel density (the director's content scale at the time of the change); the content size is in
// design units.

#include "stage/Sprite.h"

#include <memory>
#include <string>

namespace stage {

/// Horizontal alignment of the lines of a label.
enum class TextAlignment { Left, Center, Right };

/// A parsed TrueType font file, shared by every label that uses it.
class FontFace;

/// A line (or lines, split at '\n') of text.
class Label : public Sprite {
public:
    /// text in the font file fontFile (a .ttf found through FileUtils, or an absolute path) at
    /// fontSize design units (the em size). A font that cannot be loaded falls back to
    /// defaultFontFile() with a log line; null when that cannot be loaded either.
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize);
    /// Sets the label up as create() describes; false when no font can be loaded.
    virtual bool initWithText(const std::string& text, const std::string& fontFile, float fontSize);

    /// Changes the text (UTF-8; '\n' starts a new line); the content size follows.
    void setString(const std::string& text);
    /// The text shown.
    const std::string& getString() const { return text_; }
    /// Changes the em size in design units; zero or less shows nothing.
    void setFontSize(float size);
    /// The em size in design units.
    float getFontSize() const { return fontSize_; }
    /// Aligns the lines within the widest one.
    void setAlignment(TextAlignment alignment);
    /// How the lines are aligned.
    TextAlignment getAlignment() const { return alignment_; }
    /// The font file in use (after any fallback).
    const std::string& getFontFile() const { return fontFile_; }
    /// The font used when a layout or the game names none: "fonts/DejaVuSans.ttf".
    static const char* defaultFontFile();

    /// Draws the text picture over the content box, tinted by colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
              const Color3B& color) override;

private:
    void render();
    std::string text_;
    std::string fontFile_;
    std::shared_ptr<const FontFace> font_;
    float fontSize_ = 24.0f;
    float rasterScale_ = 1.0f; // picture pixels per design unit
    TextAlignment alignment_ = TextAlignment::Left;
};

} // namespace stage
