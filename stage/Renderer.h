#pragma once
// What a backend draws with. Transforms map a node's own units to window pixels, origin
// bottom-left and y up; the backend flips to its own convention.

#include "stage/Color.h"
#include "stage/Geometry.h"

#include <vector>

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

    /// Limits the draws that follow to windowRect (window pixels, y up) within the clip already in
    /// force, until the matching popClip(). Clips nest by intersecting.
    void pushClip(const Rect& windowRect);
    /// Restores the clip in force before the matching pushClip().
    void popClip();
    /// The clip in force, or null when the draws are not clipped.
    const Rect* currentClip() const { return clips_.empty() ? nullptr : &clips_.back(); }

protected:
    /// The clip in force changed (null: none); the backend applies it to the draws that follow.
    virtual void applyClip(const Rect* windowRect) = 0;
    /// Drops every clip (a new frame starts unclipped); for the backends' beginFrame.
    void clearClips();

private:
    std::vector<Rect> clips_;
};

/// The part of a that lies inside b: a zero-sized rectangle when they do not overlap.
Rect intersection(const Rect& a, const Rect& b);

} // namespace stage
