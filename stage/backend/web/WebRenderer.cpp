/*
 * Collects textured quads in vertices_ and draws them in batches. drawTexture() and fillRect()
 * compute window corners and hand them to quad(), which calls flush() when the texture changes or
 * the batch is full; clip changes, texture uploads, read-back and the end of the frame flush as
 * well. The constructor sets up the program, buffers, vertex layout and blending once, and later
 * code relies on that GL state staying in place. A frame runs from beginFrame() to endFrame(),
 * after which readFrame() can copy it.
 */
#include "stage/backend/web/WebRenderer.h"

#include "stage/Log.h"
#include "stage/Texture.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

namespace stage {

namespace {

// Quads a batch holds: their vertices are indexed with 16 bits.
constexpr std::size_t kBatchQuads = 16384;

// Maps frame pixels to clip space: 0 becomes -1 and the full frame size becomes 1, in both axes. Y
// is not flipped, as both frame and GL count it upwards.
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

// The tint multiplies colour and alpha, so opaque white leaves a picture unchanged.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// Owns one GL texture. The weak pointer expires when the renderer resets alive_, after which the
// destructor makes no GL call, so a handle may outlive its renderer.
class WebTextureHandle final : public TextureHandle {
public:
    WebTextureHandle(GLuint texture, std::weak_ptr<bool> rendererAlive)
        : texture_(texture), rendererAlive_(std::move(rendererAlive)) {}
    ~WebTextureHandle() override {
        if (!rendererAlive_.expired()) {
            glDeleteTextures(1, &texture_);
        }
    }
    WebTextureHandle(const WebTextureHandle&) = delete;
    WebTextureHandle& operator=(const WebTextureHandle&) = delete;
    GLuint texture() const { return texture_; }

private:
    GLuint texture_;
    std::weak_ptr<bool> rendererAlive_;
};

// Returns 0 on failure, after logging the driver's message and deleting the shader.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        STAGE_LOG_ERROR("backend", "WebGL %s shader: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
                        log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link() {
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) {
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // The locations must be bound before linking to take effect; the constructor's
    // glVertexAttribPointer calls use the same 0, 1 and 2.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_uv");
    glBindAttribLocation(program, 2, "a_color");
    glLinkProgram(program);
    // Only marks the shaders for deletion; GL keeps them while they are attached to the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        STAGE_LOG_ERROR("backend", "WebGL program: %s", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Leaves the new texture bound, which is why createTexture() flushes and resets boundTexture_
// around it. The rows are uploaded as given, so row 0 lies at v = 0.
GLuint makeTexture(int width, int height, const std::uint8_t* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // WebGL 1 samples pictures of any size only clamped and without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return texture;
}

} // namespace

WebRenderer::WebRenderer(int width, int height) : width_(width), height_(height) {
    assert(width > 0 && height > 0);
    program_ = link();
    // No other GL object exists yet, so isUsable() turns false and the destructor has nothing to
    // delete.
    if (!program_) {
        return;
    }
    glUseProgram(program_);
    glUniform2f(glGetUniformLocation(program_, "u_frame"), static_cast<float>(width),
                static_cast<float>(height));
    // Texture unit 0, the unit active by default and the one glBindTexture works on here.
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);

    // The same index pattern serves every batch, so it is built once: two triangles a quad sharing
    // corners 0 and 2. Quad 1 uses 4, 5, 6 and 4, 6, 7.
    std::vector<GLushort> indices(kBatchQuads * 6);
    for (std::size_t q = 0; q < kBatchQuads; ++q) {
        // The last quad starts at 16383 * 4 = 65532 and ends at 65535, the largest 16-bit index; a
        // larger kBatchQuads would wrap around.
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
    // Stays bound for the renderer's life: the attribute pointers below refer to this buffer, and
    // flush() refills it without binding it again.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));

    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, whitePixel);
    // Straight alpha, as the pictures are uploaded; the canvas's own alpha stays opaque.
    glEnable(GL_BLEND);
    // With an opaque canvas, a source alpha of 0.5 gives 0.5 + 1 * (1 - 0.5) = 1 in the alpha
    // channel, so it stays at 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    vertices_.reserve(1024);
}

WebRenderer::~WebRenderer() {
    // First of all, so that surviving texture handles see the renderer as gone.
    alive_.reset();
    if (program_) {
        glDeleteTextures(1, &white_);
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
        glDeleteProgram(program_);
    }
}

void WebRenderer::beginFrame(int, int, Color4B clearColor) {
    // The frame size is fixed when the backend is made; the director asks for the same one.
    clearClips(); // before clearing: a scissor box would limit the clear too
    glViewport(0, 0, width_, height_);
    // The clear colour's own alpha is ignored; the blend function relies on the frame starting
    // opaque.
    glClearColor(clearColor.r / 255.0f, clearColor.g / 255.0f, clearColor.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    drawCalls_ = 0;
}

void WebRenderer::applyClip(const Rect* windowRect) {
    // Quads already queued belong to the old clip and must be drawn before the scissor changes.
    flush();
    if (!windowRect) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Whole pixels whose centres lie inside the rectangle; GL's rows run up from the bottom too.
    const auto left = static_cast<int>(std::lround(windowRect->minX()));
    const auto right = static_cast<int>(std::lround(windowRect->maxX()));
    const auto bottom = static_cast<int>(std::lround(windowRect->minY()));
    const auto top = static_cast<int>(std::lround(windowRect->maxY()));
    glEnable(GL_SCISSOR_TEST);
    // A negative size is a GL error that would leave the old box in force; clamped to 0, an empty
    // clip draws nothing.
    glScissor(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
}

// Corners come in the order top left, top right, bottom right, bottom left, matching the uv table
// below; both callers must keep to it.
void WebRenderer::quad(unsigned texture, const Vec2 (&corners)[4], float u0, float v0, float u1, float v1,
                       Color4B color) {
    // The limit is 65536 vertices, the most that 16-bit indices can reach. Flushing comes before
    // boundTexture_ changes, because flush() draws the queued quads with it.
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

void WebRenderer::drawTexture(const Texture& texture, const Rect& sourceRect,
                              const AffineTransform& nodeToWindow, Color4B tint) {
    const auto* handle = dynamic_cast<const WebTextureHandle*>(texture.getHandle());
    assert(handle && "drawTexture: the texture was made by another backend");
    // Where asserts are compiled out, a foreign or missing handle is skipped; the size test also
    // keeps the divisions below from dividing by zero.
    if (!handle || texture.getPixelsWide() <= 0 || texture.getPixelsHigh() <= 0) {
        return;
    }
    const float w = sourceRect.size.width;
    const float h = sourceRect.size.height;
    const auto textureWidth = static_cast<float>(texture.getPixelsWide());
    const auto textureHeight = static_cast<float>(texture.getPixelsHigh());
    // Node units have y up and the picture's top row (v0) at y = h.
    const Vec2 corners[4] = {nodeToWindow.apply({0, h}), nodeToWindow.apply({w, h}),
                             nodeToWindow.apply({w, 0}), nodeToWindow.apply({0, 0})};
    quad(handle->texture(), corners, sourceRect.minX() / textureWidth, sourceRect.minY() / textureHeight,
         sourceRect.maxX() / textureWidth, sourceRect.maxY() / textureHeight, tint);
}

void WebRenderer::fillRect(const Rect& rect, const AffineTransform& nodeToWindow, Color4B color) {
    const Vec2 corners[4] = {
        nodeToWindow.apply({rect.minX(), rect.maxY()}), nodeToWindow.apply({rect.maxX(), rect.maxY()}),
        nodeToWindow.apply({rect.maxX(), rect.minY()}), nodeToWindow.apply({rect.minX(), rect.minY()})};
    // All corners sample the centre of the white pixel, so the result is the plain colour, and
    // rectangles in a row share a batch.
    quad(white_, corners, 0.5f, 0.5f, 0.5f, 0.5f, color);
}

void WebRenderer::flush() {
    if (vertices_.empty()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, boundTexture_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    // Four vertices become six indices: two quads have 8 vertices and draw 12 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    vertices_.clear();
    ++drawCalls_;
}

// Draws what is left before the count is taken, so the last batch is included.
void WebRenderer::endFrame() {
    flush();
    // The browser shows the canvas when the animation frame returns.
    ++framesFinished_;
    drawCallsLastFrame_ = drawCalls_;
}

std::unique_ptr<TextureHandle> WebRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
    flush(); // the upload rebinds the texture unit
    // makeTexture() leaves another texture bound. The flush has to come before this reset, or the
    // queued quads would be drawn with texture 0.
    boundTexture_ = 0;
    // Drops errors from earlier calls, so that the check below speaks for this upload only.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint texture = makeTexture(width, height, rgba);
    const GLenum error = glGetError();
    if (texture == 0 || error != GL_NO_ERROR) {
        STAGE_LOG_ERROR("backend", "cannot make a %dx%d texture (WebGL error 0x%x)", width, height, error);
        // GL ignores the name 0, so this also suits the case where no texture was generated.
        glDeleteTextures(1, &texture);
        return nullptr;
    }
    return std::make_unique<WebTextureHandle>(texture, alive_);
}

bool WebRenderer::readFrame(std::vector<std::uint8_t>& rgba) {
    if (framesFinished_ == 0) {
        return false;
    }
    // Quads queued since the last flush belong in the picture too.
    flush();
    const auto row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height_));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    // GL returns the bottom row first. With a height of 3, output row 0 comes from row 2, row 1
    // from 1 and row 2 from 0.
    for (int y = 0; y < height_; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<long>(static_cast<std::size_t>(height_ - 1 - y) * row),
                    row, rgba.begin() + static_cast<long>(static_cast<std::size_t>(y) * row));
    }
    return true;
}

} // namespace stage
