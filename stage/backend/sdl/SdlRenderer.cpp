#include "stage/backend/sdl/SdlRenderer.h"

#include "stage/Log.h"
#include "stage/Texture.h"

#include <SDL.h>
#include <algorithm>
#include <cassert>
#include <cmath>

namespace stage {

namespace {

class SdlTextureHandle final : public TextureHandle {
public:
    SdlTextureHandle(SDL_Texture* texture, std::weak_ptr<bool> rendererAlive)
        : texture_(texture), rendererAlive_(std::move(rendererAlive)) {}
    ~SdlTextureHandle() override {
        if (!rendererAlive_.expired()) {
            SDL_DestroyTexture(texture_);
        }
    }
    SdlTextureHandle(const SdlTextureHandle&) = delete;
    SdlTextureHandle& operator=(const SdlTextureHandle&) = delete;
    SDL_Texture* texture() const { return texture_; }

private:
    SDL_Texture* texture_;
    std::weak_ptr<bool> rendererAlive_;
};

SDL_Color sdlColor(Color4B c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

// The largest rectangle of the frame's shape that fits in outer, centred.
SDL_Rect fitted(int outerWidth, int outerHeight, int width, int height) {
    float scale = std::min(static_cast<float>(outerWidth) / static_cast<float>(width),
                           static_cast<float>(outerHeight) / static_cast<float>(height));
    int w = static_cast<int>(static_cast<float>(width) * scale + 0.5f);
    int h = static_cast<int>(static_cast<float>(height) * scale + 0.5f);
    return SDL_Rect{(outerWidth - w) / 2, (outerHeight - h) / 2, w, h};
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int width, int height, bool presentToWindow)
    : renderer_(renderer), width_(width), height_(height), presentToWindow_(presentToWindow) {
    assert(renderer && width > 0 && height > 0);
    if (presentToWindow_) {
        target_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!target_) {
            STAGE_LOG_ERROR("backend", "cannot make a %dx%d frame target: %s", width, height, SDL_GetError());
        }
    }
    // Untextured triangles blend with the renderer's draw blend mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    alive_.reset();
    if (target_) {
        SDL_DestroyTexture(target_);
    }
}

void SdlRenderer::beginFrame(int, int, Color4B clearColor) {
    // The frame size is fixed when the backend is made; the director asks for the same one.
    if (target_) {
        SDL_SetRenderTarget(renderer_, target_);
    }
    clearClips(); // before clearing: a clip would limit the clear too
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::applyClip(const Rect* windowRect) {
    if (!windowRect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Whole pixels whose centres lie inside the rectangle; SDL's rows run down from the top.
    int left = static_cast<int>(std::lround(windowRect->minX()));
    int right = static_cast<int>(std::lround(windowRect->maxX()));
    int top = height_ - static_cast<int>(std::lround(windowRect->maxY()));
    int bottom = height_ - static_cast<int>(std::lround(windowRect->minY()));
    SDL_Rect clip{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& sourceRect,
                              const AffineTransform& nodeToWindow, Color4B tint) {
    const auto* handle = dynamic_cast<const SdlTextureHandle*>(texture.getHandle());
    assert(handle && "drawTexture: the texture was made by another backend");
    if (!handle || texture.getPixelsWide() <= 0 || texture.getPixelsHigh() <= 0) {
        return;
    }
    // SDL 2.26's software renderer maps textures onto triangles wrongly (the texture coordinates
    // of a vertex get swapped or collapse on small pictures), while its rotated copies are right.
    // Every transform without skew - moves, scales, rotations, flips - is a rotated copy; only
    // skewed pictures need triangles.
    float w = sourceRect.size.width;
    float h = sourceRect.size.height;
    const float frameHeight = static_cast<float>(height_);
    Vec2 topLeft = nodeToWindow.apply({0, h});
    topLeft.y = frameHeight - topLeft.y;
    const Vec2 across{nodeToWindow.a, -nodeToWindow.b}; // the picture's rows, in SDL's pixels (y down)
    const Vec2 down{-nodeToWindow.c, nodeToWindow.d};   // the picture's columns, top to bottom
    float scaleX = across.length();
    if (scaleX <= 0.0f) {
        return;
    }
    float radians = std::atan2(across.y, across.x);
    float cs = std::cos(radians);
    float sn = std::sin(radians);
    float skew = cs * down.x + sn * down.y;
    float scaleY = cs * down.y - sn * down.x;
    if (scaleY == 0.0f) {
        return;
    }
    if (std::fabs(skew) > 1e-4f * std::max(scaleX, std::fabs(scaleY))) {
        drawSkewed(handle->texture(), texture, sourceRect, nodeToWindow, tint);
        return;
    }
    double degrees = radians * 180.0 / 3.14159265358979323846;
    double quarter = std::round(degrees / 90.0) * 90.0;
    if (std::fabs(degrees - quarter) < 1e-3) {
        degrees = quarter; // whole quarter turns take SDL's exact path
    }
    float height = scaleY * h; // negative: the picture runs upwards from its top-left corner
    SDL_FRect destination{topLeft.x, topLeft.y + std::min(0.0f, height), scaleX * w, std::fabs(height)};
    SDL_FPoint pivot{0.0f, -std::min(0.0f, height)};
    SDL_Rect source{static_cast<int>(std::lround(sourceRect.minX())),
                    static_cast<int>(std::lround(sourceRect.minY())), static_cast<int>(std::lround(w)),
                    static_cast<int>(std::lround(h))};
    SDL_Texture* sdlTexture = handle->texture();
    SDL_SetTextureColorMod(sdlTexture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(sdlTexture, tint.a);
    SDL_RenderCopyExF(renderer_, sdlTexture, &source, &destination, degrees, &pivot,
                      height < 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void SdlRenderer::drawSkewed(SDL_Texture* sdlTexture, const Texture& texture, const Rect& sourceRect,
                             const AffineTransform& nodeToWindow, Color4B tint) {
    float w = sourceRect.size.width;
    float h = sourceRect.size.height;
    float u0 = sourceRect.minX() / static_cast<float>(texture.getPixelsWide());
    float u1 = sourceRect.maxX() / static_cast<float>(texture.getPixelsWide());
    float v0 = sourceRect.minY() / static_cast<float>(texture.getPixelsHigh()); // the top row
    float v1 = sourceRect.maxY() / static_cast<float>(texture.getPixelsHigh());
    // Node units have y up and the picture's top row at y = h; SDL's pixels have y down.
    struct Corner {
        Vec2 node;
        float u, v;
    };
    const Corner corners[4] = {{{0, h}, u0, v0}, {{w, h}, u1, v0}, {{w, 0}, u1, v1}, {{0, 0}, u0, v1}};
    SDL_Vertex vertices[4];
    SDL_Color color = sdlColor(tint);
    for (int i = 0; i < 4; ++i) {
        Vec2 p = nodeToWindow.apply(corners[i].node);
        vertices[i] = SDL_Vertex{SDL_FPoint{p.x, static_cast<float>(height_) - p.y}, color,
                                 SDL_FPoint{corners[i].u, corners[i].v}};
    }
    static const int kTwoTriangles[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, sdlTexture, vertices, 4, kTwoTriangles, 6);
}

void SdlRenderer::fillRect(const Rect& rect, const AffineTransform& nodeToWindow, Color4B color) {
    const Vec2 corners[4] = {{rect.minX(), rect.minY()},
                             {rect.maxX(), rect.minY()},
                             {rect.maxX(), rect.maxY()},
                             {rect.minX(), rect.maxY()}};
    SDL_Vertex vertices[4];
    SDL_Color sdl = sdlColor(color);
    for (int i = 0; i < 4; ++i) {
        Vec2 p = nodeToWindow.apply(corners[i]);
        vertices[i] = SDL_Vertex{SDL_FPoint{p.x, static_cast<float>(height_) - p.y}, sdl, SDL_FPoint{0, 0}};
    }
    static const int kTwoTriangles[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, vertices, 4, kTwoTriangles, 6);
}

void SdlRenderer::endFrame() {
    if (target_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr); // the whole window shows the frame
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        int outputWidth = 0;
        int outputHeight = 0;
        SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
        SDL_Rect shown = fitted(outputWidth, outputHeight, width_, height_);
        SDL_RenderCopy(renderer_, target_, nullptr, &shown);
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
    ++framesFinished_;
}

std::unique_ptr<TextureHandle> SdlRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        STAGE_LOG_ERROR("backend", "cannot make a %dx%d texture: %s", width, height, SDL_GetError());
        return nullptr;
    }
    if (SDL_UpdateTexture(texture, nullptr, rgba, width * 4) != 0) {
        STAGE_LOG_ERROR("backend", "cannot fill a %dx%d texture: %s", width, height, SDL_GetError());
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_unique<SdlTextureHandle>(texture, alive_);
}

bool SdlRenderer::readLastFrame(std::vector<std::uint8_t>& rgba) {
    if (framesFinished_ == 0) {
        return false;
    }
    rgba.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (target_) {
        SDL_SetRenderTarget(renderer_, target_);
    }
    SDL_Rect whole{0, 0, width_, height_};
    int result = SDL_RenderReadPixels(renderer_, &whole, SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4);
    if (target_) {
        SDL_SetRenderTarget(renderer_, previous);
    }
    if (result != 0) {
        STAGE_LOG_ERROR("backend", "cannot read the frame back: %s", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace stage
