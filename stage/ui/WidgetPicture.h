#pragma once
// A picture a widget draws itself (a button face, a slider track): a texture from the texture
// cache, drawn stretched onto a rectangle of the widget.

#include "stage/Color.h"
#include "stage/Geometry.h"
#include "stage/RefPtr.h"
#include "stage/Texture.h"

#include <string>

namespace stage {

class Renderer;

/// One picture of a widget, or none.
class WidgetPicture {
public:
    /// Shows the PNG at path (through the texture cache); an empty path shows nothing. False when
    /// the picture cannot be loaded (the texture cache logs why); the widget then shows nothing.
    [[nodiscard]] bool load(const std::string& path);
    /// True when there is a picture to draw.
    bool isLoaded() const { return texture_ != nullptr; }
    /// The path last given to load().
    const std::string& getPath() const { return path_; }
    /// The picture's size, zero when none is loaded.
    Size getSize() const;
    /// The texture drawn, or null.
    Texture* getTexture() const { return texture_.get(); }

    /// Draws the whole picture stretched onto target (in the widget's units).
    void draw(Renderer& renderer, const AffineTransform& nodeToWindow, const Rect& target, float opacity,
              const Color3B& color) const;
    /// Draws the part source (picture pixels, y down from the top) onto target.
    void drawPart(Renderer& renderer, const AffineTransform& nodeToWindow, const Rect& source,
                  const Rect& target, float opacity, const Color3B& color) const;

private:
    std::string path_;
    RefPtr<Texture> texture_;
};

} // namespace stage
