/*
 * Draws pictures and plain rectangles with OpenGL ES 2, gathering consecutive quads of one texture
 * into a single draw call. beginFrame sets the GL state and clears; drawTexture and fillRect turn
 * their input into four window corners, snap them to pixels where that applies and pass them to
 * quad; endFrame sends what is left. The queued vertices belong to boundTexture_ and the current
 * clip, so flush must run before either changes. Texture handles keep their pixels and are listed
 * in a registry shared with the renderer, which lets contextRestored upload them again after
 * contextLost.
 */
#include "stage/backend/gl/GlRenderer.h"

#include "stage/Log.h"
#include "stage/Texture.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <unordered_set>

namespace stage {

namespace {

// Quads a batch holds: their vertices are indexed with 16 bits.
constexpr std::size_t kBatchQuads = 16384;

// Positions arrive in frame units with y up, and are mapped to GL's -1 to 1 range: in a frame 800
// wide, x = 0 gives -1, 400 gives 0 and 800 gives 1.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_frame;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position / u_frame * 2.0 - 1.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// The texel is multiplied by the vertex colour, so one shader serves both tinted pictures and
// plain fills, which sample a white texel.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        STAGE_LOG_ERROR("backend", "GL %s shader: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link() {
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) {
        // One of the two may have compiled; it is freed here, and GL ignores the name 0 of the
        // other.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute locations take effect at the next link, so they are bound before glLinkProgram.
    // The numbers 0, 1 and 2 must match those bindState enables and points into the vertex buffer.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_uv");
    glBindAttribLocation(program, 2, "a_color");
    glLinkProgram(program);
    // An attached shader is just marked for deletion here; GL frees it once the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        STAGE_LOG_ERROR("backend", "GL program: %s", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// A texture of the pixels, or 0 (and a log line) when GL refuses it.
GLuint upload(int width, int height, const std::uint8_t* rgba) {
    // Errors left by earlier calls are drained first, so that the check after glTexImage2D does
    // not blame this upload for them.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GLES 2 samples pictures of any size only clamped and without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLenum error = glGetError();
    if (texture == 0 || error != GL_NO_ERROR) {
        STAGE_LOG_ERROR("backend", "cannot make a %dx%d texture (GL error 0x%x)", width, height, error);
        glDeleteTextures(1, &texture);
        return 0;
    }
    return texture;
}

// v cut towards zero to whole pixels, as the software renderer cuts; a hair short of a whole number
// counts as that number (a 64-pixel picture turned by a degree is 63.99998 pixels wide in floats).
float wholePixels(float v) {
    // The nudge points away from zero before the cut: 63.99998 becomes 64.00098 and gives 64,
    // while 63.5 still gives 63 and -2.5 gives -2.
    return std::trunc(v + std::copysign(1e-3f, v));
}

// Upright quads land on whole pixels as the software renderer puts them: its top-left corner (rows
// counted down from the top of a frame frameHeight high) and its size cut to whole pixels. A
// picture drawn unscaled then samples its texels exactly, as crisp as in software, instead of
// blurring across two pixels at a fractional position.
void snapUpright(Vec2 (&corners)[4], float frameHeight) {
    // The box is taken over all four corners because a mirroring transform can put corners[0] at
    // any side of it.
    float x0 = corners[0].x;
    float x1 = corners[0].x;
    float y0 = corners[0].y;
    float y1 = corners[0].y;
    for (const Vec2& corner : corners) {
        x0 = std::min(x0, corner.x);
        x1 = std::max(x1, corner.x);
        y0 = std::min(y0, corner.y);
        y1 = std::max(y1, corner.y);
    }
    const float width = x1 - x0;
    const float height = y1 - y0;
    // An empty quad has nothing to snap, and its width or height would be a divisor below.
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    const float left = wholePixels(x0);
    // Measured from the top edge down, then turned back for y up. In a frame 600 high, a quad from
    // y = 480.4 to 500.4 has its top at row 99.6, cut to 99; its corners land on y = 501 and 481,
    // still 20 apart.
    const float top = wholePixels(frameHeight - y1);
    const float snappedWidth = wholePixels(width);
    const float snappedHeight = wholePixels(height);
    for (Vec2& corner : corners) {
        // Each corner keeps its relative place in the box, so a mirrored picture stays mirrored.
        corner.x = left + (corner.x - x0) / width * snappedWidth;
        corner.y = frameHeight - top - (y1 - corner.y) / height * snappedHeight;
    }
}

// A turned (or flipped) quad pivots on its top-left corner, corners[0]: the software renderer puts
// that corner on a whole pixel and cuts the picture's width and height to whole pixels before it
// turns it. A skewed quad is left as it is, as the software renderer draws it too.
void snapTurned(Vec2 (&corners)[4], float frameHeight) {
    const Vec2 across{corners[1].x - corners[0].x, corners[1].y - corners[0].y};
    const Vec2 down{corners[3].x - corners[0].x, corners[3].y - corners[0].y};
    const float width = std::hypot(across.x, across.y);
    const float height = std::hypot(down.x, down.y);
    // The dot product of the two sides, compared with the product of their lengths, is the cosine
    // of the angle between them. Above 1e-4 in size, the sides are not square to each other and
    // the quad counts as skewed.
    if (width <= 0.0f || height <= 0.0f ||
        std::fabs(across.x * down.x + across.y * down.y) > 1e-4f * width * height) {
        return;
    }
    const float widthScale = wholePixels(width) / width;
    const float heightScale = wholePixels(height) / height;
    // Both coordinates are cut, y as a distance from the top: in a frame 600 high, (20.7, 450.3)
    // is 149.7 down, cut to 149, and the pivot becomes (20, 451).
    const Vec2 pivot{wholePixels(corners[0].x), frameHeight - wholePixels(frameHeight - corners[0].y)};
    corners[0] = pivot;
    corners[1] = {pivot.x + across.x * widthScale, pivot.y + across.y * widthScale};
    corners[3] = {pivot.x + down.x * heightScale, pivot.y + down.y * heightScale};
    // Built from the new corners[1] plus the shortened down side, which keeps the quad a
    // rectangle.
    corners[2] = {corners[1].x + down.x * heightScale, corners[1].y + down.y * heightScale};
}

// The comparison is exact: a b or c of even 1e-6 sends a picture through snapTurned, and leaves a
// filled rectangle unsnapped.
bool isUpright(const AffineTransform& t) {
    return t.b == 0.0f && t.c == 0.0f;
}

} // namespace

class GlTextureHandle;

// The live handles as plain pointers that own nothing. Each handle enters itself when constructed
// and leaves when destroyed, so the renderer can walk the set without checking for dead entries.
struct GlTextureRegistry {
    std::unordered_set<GlTextureHandle*> live;
};

// A texture and the pixels to make it again from. Its name is 0 while the context is lost.
class GlTextureHandle final : public TextureHandle {
public:
    GlTextureHandle(GLuint texture, int width, int height, std::vector<std::uint8_t> pixels,
                    const std::shared_ptr<GlTextureRegistry>& registry)
        : texture_(texture), width_(width), height_(height), pixels_(std::move(pixels)), registry_(registry) {
        registry->live.insert(this);
    }
    ~GlTextureHandle() override {
        // The lock fails once the renderer is gone. Its destructor has already deleted the
        // texture, so a handle that outlives it must make no GL call, as the context may be gone
        // too.
        if (auto registry = registry_.lock()) {
            registry->live.erase(this);
            glDeleteTextures(1, &texture_); // name 0 is ignored
        }
    }
    GlTextureHandle(const GlTextureHandle&) = delete;
    GlTextureHandle& operator=(const GlTextureHandle&) = delete;

    GLuint texture() const { return texture_; }
    std::size_t pixelBytes() const { return pixels_.size(); }
    void forget() { texture_ = 0; }
    // Uploads the kept pixels under a new name. On failure the name is 0, which quad skips, so the
    // picture is simply not drawn.
    bool remake() {
        texture_ = upload(width_, height_, pixels_.data());
        return texture_ != 0;
    }

private:
    GLuint texture_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    // Weak, so that a surviving texture does not keep the registry alive and can tell that its
    // renderer has gone.
    std::weak_ptr<GlTextureRegistry> registry_;
};

// Makes GL objects at once, so the context must already be current on this thread.
GlRenderer::GlRenderer() : registry_(std::make_shared<GlTextureRegistry>()) {
    makeObjects();
    vertices_.reserve(1024);
}

GlRenderer::~GlRenderer() {
    // Handles still alive lose their GL texture here but stay valid objects. Resetting the
    // registry afterwards makes their destructors skip both the set and GL.
    for (GlTextureHandle* handle : registry_->live) {
        GLuint texture = handle->texture();
        glDeleteTextures(1, &texture);
        handle->forget();
    }
    registry_.reset();
    // After contextLost the program name is 0 and so are the other names, leaving nothing to
    // delete.
    if (program_) {
        glDeleteTextures(1, &white_);
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
        glDeleteProgram(program_);
    }
}

bool GlRenderer::makeObjects() {
    program_ = link();
    if (!program_) {
        return false;
    }
    frameUniform_ = glGetUniformLocation(program_, "u_frame");
    textureUniform_ = glGetUniformLocation(program_, "u_texture");

    // Quads share one fixed index pattern: quad 0 uses 0, 1, 2 and 0, 2, 3; quad 1 uses 4, 5, 6
    // and 4, 6, 7. The last quad's last vertex is 16383 * 4 + 3 = 65535, exactly the largest
    // 16-bit index, so kBatchQuads cannot grow with this index type.
    std::vector<GLushort> indices(kBatchQuads * 6);
    for (std::size_t q = 0; q < kBatchQuads; ++q) {
        const auto first = static_cast<GLushort>(q * 4);
        const GLushort quadIndices[6] = {
            first, static_cast<GLushort>(first + 1), static_cast<GLushort>(first + 2),
            first, static_cast<GLushort>(first + 2), static_cast<GLushort>(first + 3)};
        std::copy(std::begin(quadIndices), std::end(quadIndices), indices.begin() + static_cast<long>(q * 6));
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    // One white pixel lets fillRect go through the same shader and batches as pictures.
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    white_ = upload(1, 1, whitePixel);
    return white_ != 0;
}

// Sets all the state drawing relies on anew for each frame, because code sharing the context may
// have changed it in between. width_ and height_ must be set before, as they feed the frame
// uniform.
void GlRenderer::bindState() {
    glUseProgram(program_);
    glUniform2f(frameUniform_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(textureUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    // Straight alpha, as the pictures are uploaded: the software renderer's blend, alpha included.
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own source factor so that an opaque frame stays opaque: 0.5 over 1.0 gives 0.5
    // + 1.0 * 0.5 = 1.0, where the colour factor would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // No texture has the name 0, so the first quad of the frame is sure to set its own.
    boundTexture_ = 0;
}

// The rectangle is copied, so the caller's need not outlive the call; null goes back to filling
// the frame from the origin.
void GlRenderer::setPlacement(const Rect* framebufferRect) {
    placed_ = framebufferRect != nullptr;
    if (placed_) {
        placement_ = *framebufferRect;
    }
}

GlRenderer::Box GlRenderer::viewport() const {
    if (!placed_) {
        return {0, 0, width_, height_};
    }
    // Edges are rounded rather than the size, so the far edge falls where the placement says: 10.4
    // to 110.6 becomes 10 to 111, 101 pixels wide. The size is kept at 1 or more, even for an
    // empty placement.
    const auto x = static_cast<int>(std::lround(placement_.minX()));
    const auto y = static_cast<int>(std::lround(placement_.minY()));
    return {x, y, std::max(1, static_cast<int>(std::lround(placement_.maxX())) - x),
            std::max(1, static_cast<int>(std::lround(placement_.maxY())) - y)};
}

int GlRenderer::readWidth() const {
    return viewport().width;
}

int GlRenderer::readHeight() const {
    return viewport().height;
}

void GlRenderer::beginFrame(int width, int height, Color4B clearColor) {
    assert(width > 0 && height > 0);
    width_ = width;
    height_ = height;
    frameBegun_ = program_ != 0;
    drawCalls_ = 0;
    // Quads queued outside a finished frame are dropped instead of leaking into this one.
    vertices_.clear();
    if (!frameBegun_) {
        return; // no shaders (yet): the frame stays undrawn
    }
    bindState();
    const Box box = viewport();
    glViewport(box.x, box.y, box.width, box.height);
    // glClear ignores the viewport and obeys the scissor box. The bars around a placed frame are
    // therefore blackened with the scissor test off, before the clip is set again for the frame's
    // own clear colour.
    if (placed_) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    clearClips(); // the clear is cut to the frame
    glClearColor(clearColor.r / 255.0f, clearColor.g / 255.0f, clearColor.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::applyClip(const Rect* windowRect) {
    if (!frameBegun_) {
        return;
    }
    // Quads already queued were meant for the old clip and must be drawn before the scissor box
    // moves.
    flush();
    const Box box = viewport();
    if (!windowRect) {
        if (placed_) {
            glEnable(GL_SCISSOR_TEST); // nothing is drawn on the bars
            glScissor(box.x, box.y, box.width, box.height);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        return;
    }
    // Whole framebuffer pixels whose centres lie inside the rectangle; GL's rows run up from the
    // bottom too.
    const float scaleX = static_cast<float>(box.width) / static_cast<float>(width_);
    const float scaleY = static_cast<float>(box.height) / static_cast<float>(height_);
    // Frame units are scaled to the viewport and shifted by its origin. With a frame 800 wide
    // shown in a box 1600 wide at x = 100, a clip from 10 to 20.3 runs from 100 + 20 = 120 to 100
    // + 41 = 141.
    const auto left = box.x + static_cast<int>(std::lround(windowRect->minX() * scaleX));
    const auto right = box.x + static_cast<int>(std::lround(windowRect->maxX() * scaleX));
    const auto bottom = box.y + static_cast<int>(std::lround(windowRect->minY() * scaleY));
    const auto top = box.y + static_cast<int>(std::lround(windowRect->maxY() * scaleY));
    glEnable(GL_SCISSOR_TEST);
    // An inverted rectangle becomes an empty box, which draws nothing; GL refuses a negative size
    // and would keep the previous box.
    glScissor(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
}

// Corners run top-left, top-right, bottom-right, bottom-left in the picture's own terms, matching
// the uv table and the index pattern. Only neighbouring quads with the same texture share a batch,
// so the painting order is kept: textures A, A, B, A take three draw calls.
void GlRenderer::quad(unsigned texture, const Vec2 (&corners)[4], float u0, float v0, float u1, float v1,
                      Color4B color) {
    if (!frameBegun_ || texture == 0) {
        return;
    }
    // The flush must come before boundTexture_ changes, since it draws the queue with that
    // texture. A full batch is also sent here, keeping vertex numbers within the 16-bit indices.
    if (texture != boundTexture_ || vertices_.size() >= kBatchQuads * 4) {
        flush();
        boundTexture_ = texture;
    }
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back(
            {corners[i].x, corners[i].y, uv[i][0], uv[i][1], color.r, color.g, color.b, color.a});
    }
}

void GlRenderer::drawTexture(const Texture& texture, const Rect& sourceRect,
                             const AffineTransform& nodeToWindow, Color4B tint) {
    const auto* handle = dynamic_cast<const GlTextureHandle*>(texture.getHandle());
    assert(handle && "drawTexture: the texture was made by another backend");
    // With asserts compiled out, a texture without a handle of this backend draws nothing. Pixel
    // sizes are checked because they divide the source rectangle below.
    if (!handle || texture.getPixelsWide() <= 0 || texture.getPixelsHigh() <= 0 || tint.a == 0) {
        return;
    }
    const float w = sourceRect.size.width;
    const float h = sourceRect.size.height;
    const auto textureWidth = static_cast<float>(texture.getPixelsWide());
    const auto textureHeight = static_cast<float>(texture.getPixelsHigh());
    // Node units have y up and the picture's top row (v0) at y = h.
    Vec2 corners[4] = {nodeToWindow.apply({0, h}), nodeToWindow.apply({w, h}), nodeToWindow.apply({w, 0}),
                       nodeToWindow.apply({0, 0})};
    if (isUpright(nodeToWindow)) {
        snapUpright(corners, static_cast<float>(height_));
    } else {
        snapTurned(corners, static_cast<float>(height_));
    }
    // The source rectangle is in pixels and is divided into texture coordinates: x from 32 to 64
    // in a picture 128 wide gives u from 0.25 to 0.5.
    quad(handle->texture(), corners, sourceRect.minX() / textureWidth, sourceRect.minY() / textureHeight,
         sourceRect.maxX() / textureWidth, sourceRect.maxY() / textureHeight, tint);
}

void GlRenderer::fillRect(const Rect& rect, const AffineTransform& nodeToWindow, Color4B color) {
    if (color.a == 0) {
        return; // paints nothing
    }
    Vec2 corners[4] = {
        nodeToWindow.apply({rect.minX(), rect.maxY()}), nodeToWindow.apply({rect.maxX(), rect.maxY()}),
        nodeToWindow.apply({rect.maxX(), rect.minY()}), nodeToWindow.apply({rect.minX(), rect.minY()})};
    if (isUpright(nodeToWindow)) {
        snapUpright(corners, static_cast<float>(height_));
    }
    // All four corners sample the centre of the white pixel, so the result is the plain colour.
    quad(white_, corners, 0.5f, 0.5f, 0.5f, 0.5f, color);
}

void GlRenderer::flush() {
    if (vertices_.empty()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, boundTexture_);
    // Relies on vertexBuffer_ still being bound from bindState. The whole store is replaced, so
    // data a previous draw still uses need not be waited for.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    // Four vertices make six indices, so 8 queued vertices draw 12. The null pointer is an offset
    // of 0 into the bound index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    vertices_.clear();
    ++drawCalls_;
}

void GlRenderer::endFrame() {
    if (!frameBegun_) {
        return;
    }
    // The last batch goes out before the frame counts as finished and before present_ runs, so the
    // callback finds the complete picture.
    flush();
    frameBegun_ = false;
    ++framesFinished_;
    drawCallsLastFrame_ = drawCalls_;
    if (present_) {
        present_();
    }
}

std::unique_ptr<TextureHandle> GlRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
    assert(width > 0 && height > 0 && rgba);
    flush(); // the upload rebinds the texture unit
    // Makes the next quad set its texture afresh, as the upload leaves the new one bound.
    boundTexture_ = 0;
    GLuint texture = upload(width, height, rgba);
    if (texture == 0) {
        return nullptr;
    }
    // Widened before multiplying, so that large pictures do not overflow int. These bytes are
    // copied into the handle, so the caller may release its own after the call.
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    return std::make_unique<GlTextureHandle>(texture, width, height,
                                             std::vector<std::uint8_t>(rgba, rgba + size), registry_);
}

// Forgets names without deleting them: they died with the old context, and in a new one the same
// numbers could belong to other objects.
void GlRenderer::contextLost() {
    for (GlTextureHandle* handle : registry_->live) {
        handle->forget();
    }
    program_ = 0;
    vertexBuffer_ = indexBuffer_ = white_ = boundTexture_ = 0;
    frameUniform_ = textureUniform_ = -1;
    vertices_.clear();
    // Lowered before the clips are reset, because applyClip then returns without calling GL.
    frameBegun_ = false;
    clearClips();
}

bool GlRenderer::contextRestored() {
    assert(program_ == 0 && "contextRestored without contextLost");
    bool ok = makeObjects();
    int failed = 0;
    // One failure does not stop the rest, so as many pictures as possible come back. The result is
    // true only when the shared objects and all the textures were made.
    for (GlTextureHandle* handle : registry_->live) {
        failed += handle->remake() ? 0 : 1;
    }
    if (failed > 0) {
        STAGE_LOG_ERROR("backend", "%d of %zu textures could not be made again after the context loss",
                        failed, registry_->live.size());
    }
    return ok && failed == 0;
}

std::size_t GlRenderer::textureCount() const {
    return registry_->live.size();
}

// Counts main memory, not GL's: a 256x256 picture keeps 262144 bytes for as long as its handle
// lives.
std::size_t GlRenderer::keptPixelBytes() const {
    std::size_t bytes = 0;
    for (const GlTextureHandle* handle : registry_->live) {
        bytes += handle->pixelBytes();
    }
    return bytes;
}

bool GlRenderer::readFrame(std::vector<std::uint8_t>& rgba) {
    if (framesFinished_ == 0 || program_ == 0) {
        return false;
    }
    const Box box = viewport();
    const auto row = static_cast<std::size_t>(box.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(box.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(box.x, box.y, box.width, box.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    for (int y = 0; y < box.height; ++y) {
        // GL returns the bottom row first and the caller gets the top row first: with 3 rows,
        // output row 0 is read row 2, and row 2 is read row 0.
        std::copy_n(bottomUp.begin() + static_cast<long>(static_cast<std::size_t>(box.height - 1 - y) * row),
                    row, rgba.begin() + static_cast<long>(static_cast<std::size_t>(y) * row));
    }
    return true;
}

} // namespace stage
