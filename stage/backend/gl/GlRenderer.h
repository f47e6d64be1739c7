#pragma once
// Draws with OpenGL ES 2.0 (GLSL ES 1.00) in the GL context current on the calling thread: WebGL 1 on
// the page, a phone's GLES 2/3 context, desktop GL through EGL or an SDL window. The context belongs
// to whoever made it; the renderer only makes its own objects in it, and every call on the renderer
// and on its textures must come from the thread the context is current on.
//
// Every picture and rectangle is a textured quad (rectangles sample a white pixel) in one vertex
// buffer; the buffer is drawn in one call until the texture or the clip changes. Clips are the
// scissor box in whole frame pixels. Pictures are uploaded once, straight (not premultiplied), and
// blended as the software renderer blends them: colour by source alpha, alpha over. Upright and
// turned pictures and rectangles land on whole pixels as the software renderer puts them (corner
// and size cut towards zero), so that the two draw the same frames within a few levels.
//
// A context can be lost (a phone's app sent to the background, a browser's GPU reset): every GL
// name in it is gone at once. Each texture keeps its pixels, so that contextLost() followed by
// contextRestored() in the new context makes every shader, buffer and texture again, and the next
// frame shows every picture as before.

#include "stage/Renderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace stage {

class TextureHandle;
/// The textures a GlRenderer made and has not yet seen die (GlRenderer.cpp).
struct GlTextureRegistry;

/// The renderer of every host with a GL context; needs a current GLES 2 (or WebGL 1) context.
class GlRenderer final : public Renderer {
public:
    /// Makes the renderer's shaders and buffers in the current context; check isUsable().
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// False when the shaders could not be made (the reason is logged).
    bool isUsable() const { return program_ != 0; }

    /// Starts a frame of width x height pixels in the framebuffer bound now (the context's own
    /// surface, say), from its bottom-left corner; a new size is a new viewport. The GL state the
    /// renderer needs is set again here, so the host may use the context between frames.
    void beginFrame(int width, int height, Color4B clearColor) override;
    void drawTexture(const Texture& texture, const Rect& sourceRect, const AffineTransform& nodeToWindow,
                     Color4B tint) override;
    void fillRect(const Rect& rect, const AffineTransform& nodeToWindow, Color4B color) override;
    /// Draws what is left of the frame, then calls the presenter, if one is set.
    void endFrame() override;

    /// Where frames land in the framebuffer, in its pixels from the bottom-left (a window that
    /// letter-boxes the frame, say); null: at the frame's own size at the origin (the default). What
    /// lies outside is cleared black. The frame is read back at the placement's size.
    void setPlacement(const Rect* framebufferRect);

    /// Called at the end of every frame to show it (swap the window's buffers, say); none by default:
    /// the context's owner shows the frame itself.
    void setPresenter(std::function<void()> present) { present_ = std::move(present); }

    /// Uploads straight RGBA pixels (row 0 at the top) and keeps a copy of them for a context loss;
    /// null (and a log line) when GL refuses.
    [[nodiscard]] std::unique_ptr<TextureHandle> createTexture(int width, int height,
                                                               const std::uint8_t* rgba);

    /// The context the renderer's objects lived in is gone: forgets every GL name without touching
    /// GL (the names may already belong to a new context). Until contextRestored() nothing is drawn.
    void contextLost();
    /// Makes the shaders, buffers and every live texture again in the context current now, from the
    /// pixels the textures kept. False (and a log line) when the shaders or a texture cannot be made.
    [[nodiscard]] bool contextRestored();

    /// The last frame drawn as RGBA rows, top row first, read from the framebuffer bound now; false
    /// before the first frame. Read it before the frame is shown (a swap may drop the pixels).
    [[nodiscard]] bool readFrame(std::vector<std::uint8_t>& rgba);
    /// Draw calls of the last finished frame (one per batch).
    int drawCallsLastFrame() const { return drawCallsLastFrame_; }
    /// The size of the last frame begun.
    int width() const { return width_; }
    int height() const { return height_; }
    /// The size of the picture readFrame() gives: the placement's, or the frame's.
    int readWidth() const;
    int readHeight() const;
    /// Textures alive now (each is made again after a context loss).
    std::size_t textureCount() const;
    /// The bytes of pixels those textures keep for a context loss (as much again as they take in GL).
    std::size_t keptPixelBytes() const;

protected:
    void applyClip(const Rect* windowRect) override;

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    struct Box {
        int x, y, width, height;
    };
    Box viewport() const;
    bool makeObjects();
    void bindState();
    void quad(unsigned texture, const Vec2 (&corners)[4], float u0, float v0, float u1, float v1,
              Color4B color);
    void flush();

    int width_ = 0;
    int height_ = 0;
    unsigned program_ = 0;
    int frameUniform_ = -1;
    int textureUniform_ = -1;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned white_ = 0;
    unsigned boundTexture_ = 0;
    std::vector<Vertex> vertices_;
    bool frameBegun_ = false;
    int framesFinished_ = 0;
    int drawCalls_ = 0;
    int drawCallsLastFrame_ = 0;
    std::function<void()> present_;
    bool placed_ = false;
    Rect placement_;
    // The live textures, to make again after a context loss. Handles that outlive the renderer
    // find it gone and touch GL no more.
    std::shared_ptr<GlTextureRegistry> registry_;
};

} // namespace stage
