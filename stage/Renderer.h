#pragma once
// What a backend draws with. Transforms map a node's own units to window pixels, origin
// bottom-left and y up; the backend flips to its own convention.

#include "stage/Color.h"
#include "stage/Geometry.h"

namespace stage {

class Texture;

/// The drawing half of a backend.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame of width x height pixels, cleared to clearColor.
    virtual void beginFrame(int width, int height, Color4B clearColor) = 0;
    /// Draws the texture's sourceRect (in texture pixels, y down from the top row) onto the
    /// rectangle (0, 0, sourceRect.size) of the node's units, multiplied by tint.
    virtual void drawTexture(const Texture& texture, const Rect& sourceRect,
                             const AffineTransform& nodeToWindow, Color4B tint) = 0;
    /// Fills rect (in the node's units) with color.
    virtual void fillRect(const Rect& rect, const AffineTransform& nodeToWindow, Color4B color) = 0;
    /// Ends the frame and shows it.
    virtual void endFrame() = 0;
};

} // namespace stage
