#pragma once
// Draws with WebGL 1 (OpenGL ES 2) into the page's canvas, whose drawing buffer is the frame size.
// Every picture and rectangle is a textured quad (rectangles use a white pixel) in one vertex
// buffer; the buffer is drawn in one call until the texture or the clip changes. Clips are the
// scissor box in whole frame pixels.

#include "stage/Renderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace stage {

class TextureHandle;

/// The drawing half of the web backend; needs a current WebGL context.
class WebRenderer final : public Renderer {
public:
    /// A renderer for frames of width x height pixels; check isUsable().
    WebRenderer(int width, int height);
    ~WebRenderer() override;
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    /// False when the shaders could not be made (the reason is logged).
    bool isUsable() const { return program_ != 0; }

    void beginFrame(int width, int height, Color4B clearColor) override;
    void drawTexture(const Texture& texture, const Rect& sourceRect, const AffineTransform& nodeToWindow,
                     Color4B tint) override;
    void fillRect(const Rect& rect, const AffineTransform& nodeToWindow, Color4B color) override;
    void endFrame() override;

    /// Uploads straight RGBA pixels (row 0 at the top); null (and a log line) when WebGL refuses.
    [[nodiscard]] std::unique_ptr<TextureHandle> createTexture(int width, int height,
                                                               const std::uint8_t* rgba);
    /// The frame drawn so far as RGBA rows, top row first; false before the first frame. The page
    /// keeps the drawing buffer only until the frame is shown, so call it before returning to the
    /// browser.
    [[nodiscard]] bool readFrame(std::vector<std::uint8_t>& rgba);
    /// Draw calls of the last finished frame (one per batch).
    int drawCallsLastFrame() const { return drawCallsLastFrame_; }
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    void applyClip(const Rect* windowRect) override;

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    void quad(unsigned texture, const Vec2 (&corners)[4], float u0, float v0, float u1, float v1,
              Color4B color);
    void flush();

    int width_;
    int height_;
    unsigned program_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned white_ = 0;
    unsigned boundTexture_ = 0;
    std::vector<Vertex> vertices_;
    int framesFinished_ = 0;
    int drawCalls_ = 0;
    int drawCallsLastFrame_ = 0;
    // Textures die with the context; handles that outlive the renderer must not touch them again.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace stage
