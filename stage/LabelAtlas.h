#pragma once
// Digits (or any run of consecutive characters) drawn from a picture of fixed-size cells: the cell
// of character c is number (c - startChar), read left to right, top to bottom.

#include "stage/Node.h"
#include "stage/RefPtr.h"
#include "stage/Texture.h"

#include <string>

namespace stage {

/// A number drawn from a picture of glyph cells.
class LabelAtlas : public Node {
public:
    /// text drawn from the PNG at atlasFile, cells of cellWidth x cellHeight pixels starting at
    /// startChar; null when the picture cannot be loaded or the cells are not positive.
    static LabelAtlas* create(const std::string& text, const std::string& atlasFile, int cellWidth,
                              int cellHeight, char startChar);
    /// Sets the label up as create() describes; false when it cannot be.
    virtual bool initWithString(const std::string& text, const std::string& atlasFile, int cellWidth,
                                int cellHeight, char startChar);

    /// Changes the text; characters outside the picture draw nothing but keep their width. The
    /// content size is one cell high and one cell wide per character.
    void setString(const std::string& text);
    /// The text shown.
    const std::string& getString() const { return text_; }
    /// The cell picture.
    Texture* getTexture() const { return texture_.get(); }

    /// Draws one cell per character, tinted by colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
              const Color3B& color) override;

private:
    std::string text_;
    RefPtr<Texture> texture_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    char startChar_ = '0';
};

} // namespace stage
