#include "stage/backend/sdl/SdlRenderer.h"

#include "stage/Log.h"
#include "stage/Texture.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace stage {

namespace {

std::atomic<std::uint64_t> nextTextureSerial{1};

class SdlTextureHandle final : public TextureHandle {
public:
    SdlTextureHandle(SDL_Texture* texture, bool opaque, std::weak_ptr<bool> rendererAlive)
        : texture_(texture), serial_(nextTextureSerial++), opaque_(opaque),
          rendererAlive_(std::move(rendererAlive)) {}
    ~SdlTextureHandle() override {
        if (!rendererAlive_.expired()) {
            SDL_DestroyTexture(texture_);
        }
    }
    SdlTextureHandle(const SdlTextureHandle&) = delete;
    SdlTextureHandle& operator=(const SdlTextureHandle&) = delete;
    SDL_Texture* texture() const { return texture_; }
    std::uint64_t serial() const { return serial_; }
    /// Every pixel has full alpha.
    bool opaque() const { return opaque_; }

private:
    SDL_Texture* texture_;
    std::uint64_t serial_;
    bool opaque_;
    std::weak_ptr<bool> rendererAlive_;
};

// More regions than this are merged: each region walks the frame's draws once.
constexpr std::size_t kMostRegions = 8;
// Regions this close are one region: drawing a strip between them costs less than a second walk.
constexpr int kMergeGap = 16;
// Past this share of the frame, the whole frame is drawn as one region.
constexpr double kWholeShare = 0.6;

SDL_Color sdlColor(Color4B c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

bool isEmpty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x);
    int y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w);
    int y1 = std::min(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::min(a.x, b.x);
    int y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w);
    int y1 = std::max(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return !isEmpty(outer) && inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

long area(const SDL_Rect& r) {
    return static_cast<long>(r.w) * static_cast<long>(r.h);
}

// Whole pixels around the points, one more on every side for SDL's rounding and filtering.
SDL_Rect pixelsAround(const SDL_FPoint* points, int count) {
    float x0 = points[0].x;
    float x1 = points[0].x;
    float y0 = points[0].y;
    float y1 = points[0].y;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x);
        x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y);
        y1 = std::max(y1, points[i].y);
    }
    // Far outside the frame is outside it; clamping keeps the integers sane.
    constexpr float kFar = 1e6f;
    auto lo = [&](float v) { return static_cast<int>(std::floor(std::clamp(v, -kFar, kFar))) - 1; };
    auto hi = [&](float v) { return static_cast<int>(std::ceil(std::clamp(v, -kFar, kFar))) + 1; };
    return SDL_Rect{lo(x0), lo(y0), hi(x1) - lo(x0), hi(y1) - lo(y0)};
}

// The largest rectangle of the frame's shape that fits in outer, centred.
SDL_Rect fitted(int outerWidth, int outerHeight, int width, int height) {
    float scale = std::min(static_cast<float>(outerWidth) / static_cast<float>(width),
                           static_cast<float>(outerHeight) / static_cast<float>(height));
    int w = static_cast<int>(static_cast<float>(width) * scale + 0.5f);
    int h = static_cast<int>(static_cast<float>(height) * scale + 0.5f);
    return SDL_Rect{(outerWidth - w) / 2, (outerHeight - h) / 2, w, h};
}

const int kTwoTriangles[6] = {0, 1, 2, 0, 2, 3};

// v cut towards zero to whole pixels as SDL's software renderer cuts a copy's corner and size, but
// a hair short of a whole number counts as that number: a 64-pixel picture turned by a degree is
// 63.99998 pixels wide in floats, and must not lose a column (the GL renderer cuts the same way).
float wholePixels(float v) {
    return std::trunc(v + std::copysign(1e-3f, v));
}

// Two runs of 8-bit channels mixed channel by channel, each towards b by its weight (0-256). Every
// sum fits 16 bits, so the compiler mixes many channels at once.
void mixChannels(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b,
                 const std::uint16_t* __restrict weights, std::uint8_t* __restrict out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t f = weights[i];
        out[i] = static_cast<std::uint8_t>(
            static_cast<std::uint16_t>(static_cast<std::uint16_t>(a[i] * (256 - f)) +
                                       static_cast<std::uint16_t>(b[i] * f)) >>
            8);
    }
}

// The same with one weight for the whole run.
void mixChannels(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b, std::uint16_t f,
                 std::uint8_t* __restrict out, std::size_t count) {
    const auto keep = static_cast<std::uint16_t>(256 - f);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] =
            static_cast<std::uint8_t>(static_cast<std::uint16_t>(static_cast<std::uint16_t>(a[i] * keep) +
                                                                 static_cast<std::uint16_t>(b[i] * f)) >>
                                      8);
    }
}

// Seconds since the process started, or a negative number where the system does not say.
double secondsSinceStart() {
#ifdef __linux__
    std::FILE* file = std::fopen("/proc/self/stat", "r");
    if (!file) {
        return -1.0;
    }
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    const char* fields = read ? std::strrchr(line, ')') : nullptr;
    unsigned long long startTicks = 0;
    // The start time is the 20th field after the program's name.
    if (!fields || std::sscanf(fields + 1,
                               " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d "
                               "%*d %*d %llu",
                               &startTicks) != 1) {
        return -1.0;
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
           static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
#else
    return -1.0;
#endif
}

// When the first frame was shown: after the process start (to a tick of the system clock) and on
// the wall clock, for a launcher that notes the time it started the program.
void logFirstFrame() {
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    STAGE_LOG_INFO("backend", "first frame shown %.0f ms after the process started (wall clock %lld.%03ld)",
                   secondsSinceStart() * 1000.0, static_cast<long long>(wall.tv_sec), wall.tv_nsec / 1000000);
}

} // namespace

// One recorded draw; compared byte for byte with the previous frame's, so it is made zeroed.
struct SdlRenderer::Command {
    enum Kind : std::uint8_t { Copy, RotatedCopy, Triangles, Fill };
    SDL_Texture* texture; // null: an untextured rectangle
    std::uint64_t serial; // the texture's: a new picture at a freed one's address differs
    SDL_Vertex vertices[4];
    SDL_FRect destination;
    SDL_FPoint pivot;
    double degrees;
    SDL_Rect source;
    SDL_Rect clip;   // in force when clipped
    SDL_Rect bounds; // the pixels the draw may touch, inside the frame and the clip
    SDL_Rect cover;  // the pixels it paints opaque (empty when none)
    Color4B tint;
    Kind kind;
    bool clipped;
    bool flipVertical;
    bool opaque; // drawn without blending

    static Command zeroed() {
        Command command;
        std::memset(static_cast<void*>(&command), 0, sizeof command);
        return command;
    }
    bool sameAs(const Command& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
};

struct SdlRenderer::Recording {
    std::vector<Command> commands;
    std::vector<Command> previous; // the last frame drawn
    std::vector<SDL_Rect> damage;
    bool clipped = false;
    SDL_Rect clip{};
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int width, int height, bool presentToWindow)
    : renderer_(renderer), width_(width), height_(height), presentToWindow_(presentToWindow),
      recording_(std::make_unique<Recording>()) {
    assert(renderer && width > 0 && height > 0);
    if (presentToWindow_) {
        target_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!target_) {
            STAGE_LOG_ERROR("backend", "cannot make a %dx%d frame target: %s", width, height, SDL_GetError());
        }
        // A GPU's back buffer is undefined after a present; the software renderer's window surface
        // keeps what was shown, so only the changed part of the frame need be copied to it again.
        SDL_RendererInfo info;
        windowKeepsPixels_ =
            SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    }
    // Untextured triangles blend with the renderer's draw blend mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    alive_.reset();
    for (auto& [key, stretched] : stretched_) {
        if (stretched.texture) {
            SDL_DestroyTexture(stretched.texture);
        }
    }
    if (target_) {
        SDL_DestroyTexture(target_);
    }
}

void SdlRenderer::setMode(Mode mode) {
    mode_ = mode;
    wholeNext_ = true;
}

void SdlRenderer::beginFrame(int, int, Color4B clearColor) {
    // The frame size is fixed when the backend is made; the director asks for the same one.
    recording_->commands.clear();
    clearColor_ = clearColor;
    clearClips();
}

void SdlRenderer::applyClip(const Rect* windowRect) {
    Recording& recording = *recording_;
    recording.clipped = windowRect != nullptr;
    if (!windowRect) {
        return;
    }
    // Whole pixels whose centres lie inside the rectangle; SDL's rows run down from the top.
    int left = static_cast<int>(std::lround(windowRect->minX()));
    int right = static_cast<int>(std::lround(windowRect->maxX()));
    int top = height_ - static_cast<int>(std::lround(windowRect->maxY()));
    int bottom = height_ - static_cast<int>(std::lround(windowRect->minY()));
    recording.clip = SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void SdlRenderer::record(Command& command) {
    Recording& recording = *recording_;
    command.clipped = recording.clipped;
    if (mode_ == Mode::Plain) {
        // The reference draws everything the way it comes, wherever it lands.
        command.clip = recording.clipped ? recording.clip : SDL_Rect{};
        command.bounds = SDL_Rect{0, 0, width_, height_};
        command.cover = SDL_Rect{};
        recording.commands.push_back(command);
        return;
    }
    SDL_Rect limit{0, 0, width_, height_};
    if (recording.clipped) {
        command.clip = recording.clip;
        limit = intersect(limit, recording.clip);
    }
    command.bounds = intersect(command.bounds, limit);
    if (isEmpty(command.bounds)) {
        return; // outside the frame or its clip: it would draw nothing
    }
    command.cover = intersect(command.cover, limit);
    recording.commands.push_back(command);
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& sourceRect,
                              const AffineTransform& nodeToWindow, Color4B tint) {
    const auto* handle = dynamic_cast<const SdlTextureHandle*>(texture.getHandle());
    assert(handle && "drawTexture: the texture was made by another backend");
    if (!handle || texture.getPixelsWide() <= 0 || texture.getPixelsHigh() <= 0 || tint.a == 0) {
        return;
    }
    // SDL 2.26's software renderer maps textures onto triangles wrongly (the texture coordinates
    // of a vertex get swapped or collapse on small pictures), while its copies are right. Every
    // transform without skew - moves, scales, rotations, flips - is a copy; only skewed pictures
    // need triangles.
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
        drawSkewed(texture, sourceRect, nodeToWindow, tint);
        return;
    }
    double degrees = radians * 180.0 / 3.14159265358979323846;
    double quarter = std::round(degrees / 90.0) * 90.0;
    if (std::fabs(degrees - quarter) < 1e-3) {
        degrees = quarter; // whole quarter turns take SDL's exact path
    }
    if (degrees == 0.0) {
        degrees = 0.0; // -0 and +0 are one angle: the frames compare byte for byte
    }
    float height = scaleY * h; // negative: the picture runs upwards from its top-left corner
    Command command = Command::zeroed();
    command.texture = handle->texture();
    command.serial = handle->serial();
    command.tint = tint;
    command.destination =
        SDL_FRect{topLeft.x, topLeft.y + std::min(0.0f, height), scaleX * w, std::fabs(height)};
    command.pivot = SDL_FPoint{0.0f, -std::min(0.0f, height)};
    command.degrees = degrees;
    command.flipVertical = height < 0.0f;
    command.source = SDL_Rect{static_cast<int>(std::lround(sourceRect.minX())),
                              static_cast<int>(std::lround(sourceRect.minY())),
                              static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
    // SDL's software renderer cuts a copy's corner and size to whole pixels: copies that differ below
    // a pixel draw the same, and a picture that breathes by a fraction redraws nothing. Cut here in
    // both modes, so that a hair short of a whole number is that number in each.
    command.destination = SDL_FRect{wholePixels(command.destination.x), wholePixels(command.destination.y),
                                    wholePixels(command.destination.w), wholePixels(command.destination.h)};
    const SDL_FRect& d = command.destination;
    const bool upright = degrees == 0.0 && !command.flipVertical;
    // SDL's plain copy works out a stretched picture's source pixels from the part its clip leaves,
    // so a stretched copy cut by a region would shift against the same copy drawn whole; its
    // general copy stretches the whole picture first and cuts only the stretched pixels.
    const bool unscaled =
        static_cast<int>(d.w) == command.source.w && static_cast<int>(d.h) == command.source.h;
    command.kind = upright && unscaled && mode_ == Mode::Reuse ? Command::Copy : Command::RotatedCopy;
    if (upright && !unscaled && mode_ == Mode::Reuse) {
        if (SDL_Texture* stretched = stretchedCopy(handle->texture(), handle->serial(), command.source, d)) {
            // A stretched picture that stands still is stretched once and copied as it is after.
            command.texture = stretched;
            command.source = SDL_Rect{0, 0, static_cast<int>(d.w), static_cast<int>(d.h)};
            command.kind = Command::Copy;
        }
    }
    if (upright) {
        const SDL_FPoint corners[2] = {{d.x, d.y}, {d.x + d.w, d.y + d.h}};
        command.bounds = pixelsAround(corners, 2);
        if (mode_ == Mode::Reuse && handle->opaque() && tint.a == 255) {
            command.opaque = true;
            // The pixels inside the copy whatever way SDL rounds its edges.
            int x0 = static_cast<int>(std::ceil(d.x)) + 1;
            int y0 = static_cast<int>(std::ceil(d.y)) + 1;
            int x1 = static_cast<int>(std::floor(d.x + d.w)) - 1;
            int y1 = static_cast<int>(std::floor(d.y + d.h)) - 1;
            command.cover = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        }
    } else {
        // The copy turns about the pivot, clockwise on the screen.
        const float c = static_cast<float>(std::cos(degrees * 3.14159265358979323846 / 180.0));
        const float s = static_cast<float>(std::sin(degrees * 3.14159265358979323846 / 180.0));
        const SDL_FPoint centre{d.x + command.pivot.x, d.y + command.pivot.y};
        SDL_FPoint corners[4];
        const float xs[2] = {d.x, d.x + d.w};
        const float ys[2] = {d.y, d.y + d.h};
        for (int i = 0; i < 4; ++i) {
            float dx = xs[i & 1] - centre.x;
            float dy = ys[i >> 1] - centre.y;
            corners[i] = SDL_FPoint{centre.x + c * dx - s * dy, centre.y + s * dx + c * dy};
        }
        command.bounds = pixelsAround(corners, 4);
    }
    record(command);
}

SDL_Texture* SdlRenderer::stretchedCopy(SDL_Texture* picture, std::uint64_t serial, const SDL_Rect& source,
                                        const SDL_FRect& destination) {
    const StretchKey key{serial,
                         {source.x, source.y, source.w, source.h, static_cast<int>(destination.w),
                          static_cast<int>(destination.h)}};
    const int width = key.sizes[4];
    const int height = key.sizes[5];
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    Stretched& stretched = stretched_[key];
    // Only a stretch the last frame drew too is kept: a picture that grows or shrinks from frame to
    // frame would make a new one each time.
    const bool still = stretched.lastFrame >= framesFinished_ && stretched.lastFrame > 0;
    stretched.lastFrame = framesFinished_ + 1; // the frame being recorded
    if (stretched.texture || !still) {
        return stretched.texture;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        return nullptr; // drawn stretched each frame instead
    }
    // The same stretch SDL's general copy makes of the picture before it blends it.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, texture);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    const SDL_Rect whole{0, 0, width, height};
    SDL_RenderCopy(renderer_, picture, &source, &whole);
    SDL_SetRenderTarget(renderer_, previous);
    stretched.texture = texture;
    return texture;
}

void SdlRenderer::forgetStillStretches() {
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (it->second.lastFrame < framesFinished_) {
            if (it->second.texture) {
                SDL_DestroyTexture(it->second.texture);
            }
            it = stretched_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::drawSkewed(const Texture& texture, const Rect& sourceRect,
                             const AffineTransform& nodeToWindow, Color4B tint) {
    const auto* handle = static_cast<const SdlTextureHandle*>(texture.getHandle());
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
    Command command = Command::zeroed();
    command.kind = Command::Triangles;
    command.texture = handle->texture();
    command.serial = handle->serial();
    command.tint = tint;
    SDL_Color color = sdlColor(tint);
    SDL_FPoint points[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = nodeToWindow.apply(corners[i].node);
        points[i] = SDL_FPoint{p.x, static_cast<float>(height_) - p.y};
        command.vertices[i] = SDL_Vertex{points[i], color, SDL_FPoint{corners[i].u, corners[i].v}};
    }
    command.bounds = pixelsAround(points, 4);
    record(command);
}

void SdlRenderer::fillRect(const Rect& rect, const AffineTransform& nodeToWindow, Color4B color) {
    if (color.a == 0) {
        return; // paints nothing
    }
    const Vec2 corners[4] = {{rect.minX(), rect.minY()},
                             {rect.maxX(), rect.minY()},
                             {rect.maxX(), rect.maxY()},
                             {rect.minX(), rect.maxY()}};
    Command command = Command::zeroed();
    command.kind = Command::Triangles;
    command.tint = color;
    SDL_Color sdl = sdlColor(color);
    SDL_FPoint points[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = nodeToWindow.apply(corners[i]);
        points[i] = SDL_FPoint{p.x, static_cast<float>(height_) - p.y};
        command.vertices[i] = SDL_Vertex{points[i], sdl, SDL_FPoint{0, 0}};
    }
    command.bounds = pixelsAround(points, 4);
    if (mode_ == Mode::Reuse && nodeToWindow.b == 0.0f && nodeToWindow.c == 0.0f) {
        // An upright rectangle is SDL's filled rectangle: a blend per pixel, not a triangle walk.
        command.kind = Command::Fill;
        const float x0 = std::min(points[0].x, points[2].x);
        const float y0 = std::min(points[0].y, points[2].y);
        // Cut as a copy is: a rectangle 9.99999 pixels high in floats is 10 high, not SDL's 9.
        command.destination =
            SDL_FRect{wholePixels(x0), wholePixels(y0), wholePixels(std::fabs(points[2].x - points[0].x)),
                      wholePixels(std::fabs(points[2].y - points[0].y))};
    }
    record(command);
}

void SdlRenderer::run(const Command& command) {
    SDL_Texture* texture = command.texture;
    if (command.kind == Command::Fill) {
        SDL_SetRenderDrawColor(renderer_, command.tint.r, command.tint.g, command.tint.b, command.tint.a);
        SDL_RenderFillRectF(renderer_, &command.destination);
        return;
    }
    if (command.kind == Command::Triangles) {
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(renderer_, texture, command.vertices, 4, kTwoTriangles, 6);
        return;
    }
    SDL_SetTextureColorMod(texture, command.tint.r, command.tint.g, command.tint.b);
    SDL_SetTextureAlphaMod(texture, command.tint.a);
    SDL_SetTextureBlendMode(texture, command.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (command.kind == Command::Copy) {
        // An unstretched upright copy is SDL's plain blit; its general copy turns every picture
        // through a scratch surface of its own.
        SDL_RenderCopyF(renderer_, texture, &command.source, &command.destination);
        return;
    }
    SDL_RenderCopyExF(renderer_, texture, &command.source, &command.destination, command.degrees,
                      &command.pivot, command.flipVertical ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void SdlRenderer::addDamage(const SDL_Rect& rect) {
    std::vector<SDL_Rect>& damage = recording_->damage;
    SDL_Rect grown = intersect(rect, SDL_Rect{0, 0, width_, height_});
    if (isEmpty(grown)) {
        return;
    }
    // Swallow every region that touches (or nearly touches) the new one, until none does.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < damage.size(); ++i) {
            SDL_Rect near{damage[i].x - kMergeGap, damage[i].y - kMergeGap, damage[i].w + 2 * kMergeGap,
                          damage[i].h + 2 * kMergeGap};
            if (!isEmpty(intersect(near, grown))) {
                grown = unite(grown, damage[i]);
                damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    if (damage.size() < kMostRegions) {
        damage.push_back(grown);
        return;
    }
    // Too many regions: the new one joins the region it grows least.
    std::size_t best = 0;
    long bestGrowth = -1;
    for (std::size_t i = 0; i < damage.size(); ++i) {
        long growth = area(unite(damage[i], grown)) - area(damage[i]);
        if (bestGrowth < 0 || growth < bestGrowth) {
            best = i;
            bestGrowth = growth;
        }
    }
    damage[best] = unite(damage[best], grown);
}

void SdlRenderer::growOverCutCopies() {
    // SDL works out a stretched or turned copy's pixels from the part its clip leaves, so the same
    // copy cut by a region would not match the one drawn whole: a region takes in every such copy
    // it touches, and what that region then touches in turn.
    std::vector<SDL_Rect>& damage = recording_->damage;
    for (bool grown = true; grown;) {
        grown = false;
        for (SDL_Rect& region : damage) {
            for (const Command& command : recording_->commands) {
                if (command.kind == Command::RotatedCopy && !isEmpty(intersect(command.bounds, region)) &&
                    !contains(region, command.bounds)) {
                    region = unite(region, command.bounds);
                    grown = true;
                }
            }
        }
    }
}

void SdlRenderer::findDamage() {
    Recording& recording = *recording_;
    recording.damage.clear();
    const SDL_Rect whole{0, 0, width_, height_};
    if (wholeNext_ || std::memcmp(&clearColor_, &previousClearColor_, sizeof clearColor_) != 0) {
        recording.damage.push_back(whole);
        return;
    }
    // Where a draw changed, both its old and its new pixels must be drawn again. The draws the
    // frames share at the start and at the end stand where they stood.
    const std::vector<Command>& now = recording.commands;
    const std::vector<Command>& before = recording.previous;
    std::size_t n = now.size();
    std::size_t m = before.size();
    std::size_t head = 0;
    while (head < n && head < m && now[head].sameAs(before[head])) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && now[n - 1 - tail].sameAs(before[m - 1 - tail])) {
        ++tail;
    }
    if (n - tail - head == m - tail - head) {
        for (std::size_t i = head; i < n - tail; ++i) {
            if (!now[i].sameAs(before[i])) {
                addDamage(now[i].bounds);
                addDamage(before[i].bounds);
            }
        }
    } else {
        for (std::size_t i = head; i < n - tail; ++i) {
            addDamage(now[i].bounds);
        }
        for (std::size_t i = head; i < m - tail; ++i) {
            addDamage(before[i].bounds);
        }
    }
    growOverCutCopies();
    long damaged = 0;
    for (const SDL_Rect& region : recording.damage) {
        damaged += area(region);
    }
    if (static_cast<double>(damaged) > kWholeShare * static_cast<double>(area(whole))) {
        recording.damage.assign(1, whole);
    }
}

void SdlRenderer::drawRegion(const SDL_Rect& region) {
    const std::vector<Command>& commands = recording_->commands;
    // Whatever lies under the last opaque picture that covers the region is never seen.
    std::size_t first = 0;
    bool covered = false;
    for (std::size_t i = commands.size(); i-- > 0;) {
        if (contains(commands[i].cover, region)) {
            first = i;
            covered = true;
            break;
        }
    }
    SDL_RenderSetClipRect(renderer_, &region);
    if (!covered) {
        // A fill, not a clear: SDL's clear ignores the clip.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
        SDL_RenderFillRect(renderer_, &region);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    SDL_Rect inForce = region;
    for (std::size_t i = first; i < commands.size(); ++i) {
        const Command& command = commands[i];
        if (isEmpty(intersect(command.bounds, region))) {
            continue;
        }
        SDL_Rect clip = command.clipped ? intersect(command.clip, region) : region;
        if (isEmpty(clip)) {
            continue;
        }
        if (std::memcmp(&clip, &inForce, sizeof clip) != 0) {
            SDL_RenderSetClipRect(renderer_, &clip);
            inForce = clip;
        }
        run(command);
    }
    pixelsDrawn_ += area(region);
}

void SdlRenderer::endFrame() {
    Recording& recording = *recording_;
    ++framesFinished_;
    pixelsDrawn_ = 0;
    if (target_) {
        SDL_SetRenderTarget(renderer_, target_);
    }
    if (mode_ == Mode::Plain) {
        // Every draw as it came, over a cleared frame, each under its own clip.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
        SDL_RenderClear(renderer_);
        for (const Command& command : recording.commands) {
            SDL_RenderSetClipRect(renderer_, command.clipped ? &command.clip : nullptr);
            run(command);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        pixelsDrawn_ = static_cast<long>(width_) * height_;
        recording.damage.assign(1, SDL_Rect{0, 0, width_, height_});
        showWhole_ = true;
    } else {
        findDamage();
        if (wholeNext_) {
            showWhole_ = true;
        }
        for (const SDL_Rect& region : recording.damage) {
            drawRegion(region);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    wholeNext_ = false;
    forgetStillStretches();
    previousClearColor_ = clearColor_;
    recording.previous.swap(recording.commands);
    if (recording.damage.empty()) {
        if (target_) {
            SDL_SetRenderTarget(renderer_, nullptr);
        }
        return; // nothing changed: the frame on show is this frame
    }
    show();
    if (++framesShown_ == 1) {
        logFirstFrame();
    }
}

void SdlRenderer::show() {
    if (!target_) {
        SDL_RenderFlush(renderer_);
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    if (outputWidth != shownWidth_ || outputHeight != shownHeight_) {
        showWhole_ = true;
        shownWidth_ = outputWidth;
        shownHeight_ = outputHeight;
    }
    const SDL_Rect shown = fitted(outputWidth, outputHeight, width_, height_);
    if (windowKeepsPixels_ && stretchIntoWindow(shown)) {
        showWhole_ = false;
        return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr); // the whole window shows the frame
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, target_, nullptr, &shown);
    showWhole_ = false;
    SDL_RenderPresent(renderer_);
}

bool SdlRenderer::stretchIntoWindow(const SDL_Rect& shown) {
    // SDL's stretch cut to a region samples the frame a fraction of a pixel away from the whole
    // stretch around it, which leaves seams; this stretch gives every window pixel the same value
    // whatever region it is drawn for, so only the changed part of the window is drawn and sent.
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface) || shown.w <= 0 ||
        shown.h <= 0) {
        return false;
    }
    if (showWhole_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_); // the bars beside the frame
    }
    SDL_RenderFlush(renderer_);
    // Where each window column and row samples the frame: the first of two frame pixels and the
    // weight of the second (0-256), from the centres of the window's pixels.
    if (static_cast<int>(columns_.size()) != shown.w || static_cast<int>(rows_.size()) != shown.h) {
        auto sample = [](int count, int frameCount, std::vector<Sample>& out) {
            out.resize(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                const double at = std::clamp((i + 0.5) * frameCount / count - 0.5, 0.0, frameCount - 1.0);
                const int first = static_cast<int>(at);
                out[static_cast<std::size_t>(i)] = Sample{first, std::min(first + 1, frameCount - 1),
                                                          static_cast<std::uint32_t>((at - first) * 256.0)};
            }
        };
        sample(shown.w, width_, columns_);
        sample(shown.h, height_, rows_);
        columnWeights_.resize(columns_.size() * 4);
        for (std::size_t x = 0; x < columns_.size(); ++x) {
            std::fill_n(&columnWeights_[x * 4], 4, static_cast<std::uint16_t>(columns_[x].weight));
        }
        leftPixels_.resize(columns_.size());
        rightPixels_.resize(columns_.size());
    }
    std::vector<SDL_Rect> windowRects;
    const std::vector<SDL_Rect> whole{SDL_Rect{0, 0, width_, height_}};
    for (const SDL_Rect& region : showWhole_ ? whole : recording_->damage) {
        // The window pixels whose samples reach into the region.
        const double toWindowX = static_cast<double>(shown.w) / width_;
        const double toWindowY = static_cast<double>(shown.h) / height_;
        const int x0 = std::max(0, static_cast<int>(std::floor((region.x - 1) * toWindowX)) - 1);
        const int y0 = std::max(0, static_cast<int>(std::floor((region.y - 1) * toWindowY)) - 1);
        const int x1 =
            std::min(shown.w, static_cast<int>(std::ceil((region.x + region.w + 1) * toWindowX)) + 1);
        const int y1 =
            std::min(shown.h, static_cast<int>(std::ceil((region.y + region.h + 1) * toWindowY)) + 1);
        if (x0 >= x1 || y0 >= y1) {
            continue;
        }
        // The frame pixels those samples read.
        const int fx0 = columns_[static_cast<std::size_t>(x0)].first;
        const int fy0 = rows_[static_cast<std::size_t>(y0)].first;
        const SDL_Rect read{fx0, fy0, columns_[static_cast<std::size_t>(x1 - 1)].second + 1 - fx0,
                            rows_[static_cast<std::size_t>(y1 - 1)].second + 1 - fy0};
        frameCopy_.resize(static_cast<std::size_t>(read.w) * static_cast<std::size_t>(read.h));
        SDL_SetRenderTarget(renderer_, target_);
        const int result =
            SDL_RenderReadPixels(renderer_, &read, surface->format->format, frameCopy_.data(), read.w * 4);
        SDL_SetRenderTarget(renderer_, nullptr);
        if (result != 0) {
            return false;
        }
        for (int y = y0; y < y1; ++y) {
            const Sample& row = rows_[static_cast<std::size_t>(y)];
            const std::uint32_t* top = &frameCopy_[static_cast<std::size_t>(row.first - fy0) * read.w];
            const std::uint32_t* bottom = &frameCopy_[static_cast<std::size_t>(row.second - fy0) * read.w];
            // Down first, once for each frame pixel the row reads; then across for each window pixel.
            const std::uint32_t* mixed = top;
            if (row.weight != 0) {
                mixedRow_.resize(static_cast<std::size_t>(read.w));
                mixChannels(
                    reinterpret_cast<const std::uint8_t*>(top), reinterpret_cast<const std::uint8_t*>(bottom),
                    static_cast<std::uint16_t>(row.weight), reinterpret_cast<std::uint8_t*>(mixedRow_.data()),
                    static_cast<std::size_t>(read.w) * 4);
                mixed = mixedRow_.data();
            }
            // The two frame pixels of each window pixel side by side, so that the mix runs straight.
            for (int x = x0; x < x1; ++x) {
                const Sample& column = columns_[static_cast<std::size_t>(x)];
                leftPixels_[static_cast<std::size_t>(x - x0)] = mixed[column.first - fx0];
                rightPixels_[static_cast<std::size_t>(x - x0)] = mixed[column.second - fx0];
            }
            auto* out =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                 static_cast<std::ptrdiff_t>(shown.y + y) * surface->pitch) +
                shown.x;
            mixChannels(reinterpret_cast<const std::uint8_t*>(leftPixels_.data()),
                        reinterpret_cast<const std::uint8_t*>(rightPixels_.data()),
                        &columnWeights_[static_cast<std::size_t>(x0) * 4],
                        reinterpret_cast<std::uint8_t*>(out + x0), static_cast<std::size_t>(x1 - x0) * 4);
        }
        windowRects.push_back(SDL_Rect{shown.x + x0, shown.y + y0, x1 - x0, y1 - y0});
    }
    if (showWhole_) {
        SDL_UpdateWindowSurface(window);
    } else if (!windowRects.empty()) {
        SDL_UpdateWindowSurfaceRects(window, windowRects.data(), static_cast<int>(windowRects.size()));
    }
    return true;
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
    bool opaque = true;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    for (std::size_t alpha = 3; alpha < size && opaque; alpha += 4) {
        opaque = rgba[alpha] == 255;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_unique<SdlTextureHandle>(texture, opaque, alive_);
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
