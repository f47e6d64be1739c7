#include "stage/backend/sdl/SdlRenderer.h"

#include "stage/Log.h"
#include "stage/Texture.h"
#include "stage/backend/sdl/LinearStretch.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <typeinfo>
#include <unistd.h>

namespace stage {

namespace {

std::atomic<std::uint64_t> nextTextureSerial{1};

class SdlTextureHandle final : public TextureHandle {
public:
    SdlTextureHandle(SDL_Texture* texture, bool opaque, bool readable, std::weak_ptr<bool> rendererAlive)
        : texture_(texture), serial_(nextTextureSerial++), opaque_(opaque), readable_(readable),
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
    /// Its pixels can be locked and read (a streaming texture of the software renderer).
    bool readable() const { return readable_; }

private:
    SDL_Texture* texture_;
    std::uint64_t serial_;
    bool opaque_;
    bool readable_;
    std::weak_ptr<bool> rendererAlive_;
};

// More regions than this are merged: each region walks the frame's draws once.
constexpr std::size_t kMostRegions = 8;
// Regions this close are one region: drawing a strip between them costs less than a second walk.
constexpr int kMergeGap = 16;
// Past this share of the frame, the whole frame is drawn as one region.
constexpr double kWholeShare = 0.6;
// A stretched copy of a picture is kept this many frames after its last draw.
constexpr int kStretchKeptFrames = 60;
// Past this many pixels of stretched copies the last frame did not draw, only its own are kept (2 MB).
constexpr long kMostIdleStretchPixels = 512L * 1024;
// The first draws must stand still this many frames before they are drawn into the still layers:
// drawing them costs a whole frame of them, which the regions of a few frames earn back.
constexpr int kStillFrames = 30;
// A stretched copy is kept only up to this many pixels (9 MB, more than a 1080x1920 frame). Its
// memory grows with its size, but what it saves does not: drawn from its picture, a stretch costs a
// frame only the pixels its changed regions need of it. Larger stretches are drawn that way.
constexpr long kMostKeptStretchPixels = 2304L * 1024;
// A stretch drawn from its picture goes through a scratch picture this many rows high.
constexpr int kBandRows = 32;
// Stretches up to this size are made at their first draw; larger ones only once they stand still,
// so that a big picture zooming in makes no copy for each of its sizes.
constexpr long kEagerStretchPixels = 256L * 256;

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

// Whether LinearStretch gives the pixels this SDL gives a stretched picture: a small picture of
// uneven bytes stretched up, down and unevenly, as stretchedCopy stretches, is compared byte for
// byte. Another SDL (or another processor's path in it) may round otherwise.
bool stretchMatchesSdl(SDL_Renderer* renderer, std::uint32_t format) {
    constexpr int kWidth = 7;
    constexpr int kHeight = 5;
    std::vector<std::uint8_t> picture(kWidth * kHeight * 4);
    for (std::size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<std::uint8_t>((i * 97 + (i / 4) * 31 + 11) % 256);
    }
    SDL_Texture* source = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
    if (!source || SDL_UpdateTexture(source, nullptr, picture.data(), kWidth * 4) != 0) {
        SDL_DestroyTexture(source);
        return false;
    }
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
    bool same = true;
    const int sizes[][2] = {{19, 11}, {3, 2}, {16, 4}};
    for (const auto& size : sizes) {
        const int w = size[0];
        const int h = size[1];
        SDL_Texture* target = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
        std::vector<std::uint8_t> sdl(static_cast<std::size_t>(w * h * 4));
        std::vector<std::uint8_t> ours(sdl.size());
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        bool read = target && SDL_SetRenderTarget(renderer, target) == 0 &&
                    SDL_RenderCopy(renderer, source, nullptr, nullptr) == 0 &&
                    SDL_RenderReadPixels(renderer, nullptr, format, sdl.data(), w * 4) == 0;
        SDL_SetRenderTarget(renderer, previous);
        SDL_DestroyTexture(target);
        LinearStretch(kWidth, kHeight, w, h).draw(picture.data(), kWidth * 4, 0, 0, w, h, ours.data(), w * 4);
        same = same && read && sdl == ours;
    }
    SDL_DestroyTexture(source);
    return same;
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
    enum Kind : std::uint8_t { Copy, RotatedCopy, Triangles, Fill, Stretch };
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
    SDL_Rect area{}; // where the frame lands in the output, in the output's pixels
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int width, int height, bool presentToWindow)
    : renderer_(renderer), width_(width), height_(height), presentToWindow_(presentToWindow),
      textureFormat_(SDL_PIXELFORMAT_RGBA32), opaqueFormat_(SDL_PIXELFORMAT_RGBA32), outputHeight_(height),
      recording_(std::make_unique<Recording>()) {
    assert(renderer && width > 0 && height > 0);
    recording_->area = SDL_Rect{0, 0, width, height};
    SDL_RendererInfo info;
    const bool software = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    software_ = software;
    if (presentToWindow_ && software) {
        // The software renderer's window surface keeps what was shown: the frame is drawn straight
        // into it at the window's scale, and only the changed part is sent.
        direct_ = true;
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        const SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
        if (surface && surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000 &&
            surface->format->Gmask == 0x0000FF00 && surface->format->Bmask == 0x000000FF) {
            // Pictures in the window's own channel order take SDL's fast blends, not its general
            // ones; opaque pictures in its very format are copied row by row.
            textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
            opaqueFormat_ = surface->format->Amask == 0 ? surface->format->format : textureFormat_;
        }
        // A window's frame is small beside a large off-screen one: only there are the still
        // layers worth a picture of the frame's size.
        outputFormat_ = surface ? surface->format->format : 0;
        placeInOutput();
    } else if (presentToWindow_) {
        target_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!target_) {
            STAGE_LOG_ERROR("backend", "cannot make a %dx%d frame target: %s", width, height, SDL_GetError());
        }
    }
    // Untextured triangles blend with the renderer's draw blend mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::placeInOutput() {
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0 || outputWidth <= 0 ||
        outputHeight <= 0) {
        return; // keeps the last place
    }
    const SDL_Rect area = fitted(outputWidth, outputHeight, width_, height_);
    if (outputHeight == outputHeight_ && std::memcmp(&area, &recording_->area, sizeof area) == 0) {
        return;
    }
    recording_->area = area;
    outputHeight_ = outputHeight;
    scale_ = std::min(static_cast<float>(outputWidth) / static_cast<float>(width_),
                      static_cast<float>(outputHeight) / static_cast<float>(height_));
    wholeNext_ = true;
}

AffineTransform SdlRenderer::toOutput(const AffineTransform& nodeToFrame) const {
    if (scale_ == 1.0f && recording_->area.x == 0 &&
        recording_->area.y + recording_->area.h == outputHeight_) {
        return nodeToFrame;
    }
    // Frame pixels (y up) to the output's pixels, still y up: the frame's bottom row sits on the
    // area's bottom edge.
    const AffineTransform frameToOutput{
        scale_,
        0.0f,
        0.0f,
        scale_,
        static_cast<float>(recording_->area.x),
        static_cast<float>(outputHeight_ - recording_->area.y - recording_->area.h)};
    return frameToOutput * nodeToFrame;
}

SdlRenderer::~SdlRenderer() {
    alive_.reset();
    for (auto& [key, stretched] : stretched_) {
        if (stretched.texture) {
            SDL_DestroyTexture(stretched.texture);
        }
    }
    for (SDL_Texture* scratch : scratch_) {
        if (scratch) {
            SDL_DestroyTexture(scratch);
        }
    }
    if (target_) {
        SDL_DestroyTexture(target_);
    }
    if (still_) {
        SDL_DestroyTexture(still_);
    }
}

void SdlRenderer::setMode(Mode mode) {
    mode_ = mode;
    wholeNext_ = true;
}

void SdlRenderer::beginFrame(int, int, Color4B clearColor) {
    // The frame size is fixed when the backend is made; the director asks for the same one. A
    // window may have changed its size since the last frame.
    if (direct_) {
        placeInOutput();
    }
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
    auto at = [this](float v) { return static_cast<int>(std::lround(scale_ * v)); };
    const int bottomEdge = recording_->area.y + recording_->area.h;
    int left = recording_->area.x + at(windowRect->minX());
    int right = recording_->area.x + at(windowRect->maxX());
    int top = bottomEdge - at(windowRect->maxY());
    int bottom = bottomEdge - at(windowRect->minY());
    recording.clip = SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void SdlRenderer::record(Command& command) {
    Recording& recording = *recording_;
    command.clipped = recording.clipped;
    if (mode_ == Mode::Plain) {
        // The reference draws everything the way it comes, wherever it lands.
        command.clip = recording.clipped ? recording.clip : SDL_Rect{};
        command.bounds = recording_->area;
        command.cover = SDL_Rect{};
        recording.commands.push_back(command);
        return;
    }
    SDL_Rect limit = recording_->area;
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
                              const AffineTransform& nodeToFrame, Color4B tint) {
    const AffineTransform nodeToWindow = toOutput(nodeToFrame);
    // The handle's class is final: one comparison of its type, not a walk of the class tree.
    const TextureHandle* anyHandle = texture.getHandle();
    const auto* handle = anyHandle && typeid(*anyHandle) == typeid(SdlTextureHandle)
                             ? static_cast<const SdlTextureHandle*>(anyHandle)
                             : nullptr;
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
    const float frameHeight = static_cast<float>(outputHeight_);
    Vec2 topLeft = nodeToWindow.apply({0, h});
    topLeft.y = frameHeight - topLeft.y;
    const Vec2 across{nodeToWindow.a, -nodeToWindow.b}; // the picture's rows, in SDL's pixels (y down)
    const Vec2 down{-nodeToWindow.c, nodeToWindow.d};   // the picture's columns, top to bottom
    float scaleX = across.length();
    if (scaleX <= 0.0f) {
        return;
    }
    // Most pictures are not turned: their angle is a signed zero, and its cosine and sine exact.
    const bool unturned = across.y == 0.0f && across.x > 0.0f;
    float radians = unturned ? across.y : std::atan2(across.y, across.x);
    float cs = unturned ? 1.0f : std::cos(radians);
    float sn = unturned ? across.y : std::sin(radians);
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
        if (handle->readable() && drawnFromPicture(static_cast<long>(d.w) * static_cast<long>(d.h))) {
            command.kind = Command::Stretch;
        } else if (SDL_Texture* stretched = stretchedCopy(handle->texture(), handle->serial(),
                                                          handle->opaque(), command.source, d)) {
            // A stretched picture is stretched once for its size and copied as it is after.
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

SDL_Texture* SdlRenderer::stretchedCopy(SDL_Texture* picture, std::uint64_t serial, bool opaque,
                                        const SDL_Rect& source, const SDL_FRect& destination) {
    const StretchKey key{serial,
                         {source.x, source.y, source.w, source.h, static_cast<int>(destination.w),
                          static_cast<int>(destination.h)}};
    const int width = key.sizes[4];
    const int height = key.sizes[5];
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    Stretched& stretched = stretched_[key];
    const bool still = stretched.lastFrame >= framesFinished_ && stretched.lastFrame > 0;
    stretched.lastFrame = framesFinished_ + 1; // the frame being recorded
    if (stretched.texture || (!still && static_cast<long>(width) * height > kEagerStretchPixels)) {
        return stretched.texture;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, opaque ? opaqueFormat_ : textureFormat_,
                                             SDL_TEXTUREACCESS_TARGET, width, height);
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

bool SdlRenderer::drawnFromPicture(long stretchedPixels) {
    if (!software_ || stretchedPixels <= kMostKeptStretchPixels) {
        return false;
    }
    if (stretchMatch_ < 0) {
        stretchMatch_ = stretchMatchesSdl(renderer_, textureFormat_) ? 1 : 0;
        if (!stretchMatch_) {
            STAGE_LOG_INFO("backend",
                           "SDL stretches pictures its own way here: large stretches are kept whole");
        }
    }
    return stretchMatch_ == 1;
}

void SdlRenderer::drawStretch(const Command& command, const SDL_Rect& clip) {
    const SDL_FRect& d = command.destination;
    const SDL_Rect whole{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w),
                         static_cast<int>(d.h)};
    const SDL_Rect part = intersect(whole, clip);
    std::uint32_t format = 0;
    if (isEmpty(part) || SDL_QueryTexture(command.texture, &format, nullptr, nullptr, nullptr) != 0) {
        return;
    }
    SDL_Texture*& scratch = scratch_[format == opaqueFormat_ ? 0 : 1];
    int scratchWidth = 0;
    if (scratch &&
        (SDL_QueryTexture(scratch, nullptr, nullptr, &scratchWidth, nullptr) != 0 || scratchWidth < part.w)) {
        SDL_DestroyTexture(scratch);
        scratch = nullptr;
    }
    if (!scratch) {
        scratch = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING,
                                    std::max(part.w, recording_->area.w), kBandRows);
        if (!scratch) {
            STAGE_LOG_ERROR("backend", "cannot make a %dx%d scratch picture: %s", part.w, kBandRows,
                            SDL_GetError());
            return;
        }
    }
    if (!lastStretch_ || lastStretch_->width() != whole.w || lastStretch_->height() != whole.h ||
        lastStretch_->sourceWidth() != command.source.w || lastStretch_->sourceHeight() != command.source.h) {
        lastStretch_ = std::make_unique<LinearStretch>(command.source.w, command.source.h, whole.w, whole.h);
    }
    void* picture = nullptr;
    int picturePitch = 0;
    if (SDL_LockTexture(command.texture, &command.source, &picture, &picturePitch) != 0) {
        STAGE_LOG_ERROR("backend", "cannot read a picture to stretch: %s", SDL_GetError());
        return;
    }
    SDL_SetTextureColorMod(scratch, command.tint.r, command.tint.g, command.tint.b);
    SDL_SetTextureAlphaMod(scratch, command.tint.a);
    SDL_SetTextureBlendMode(scratch, command.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    for (int y = part.y; y < part.y + part.h; y += kBandRows) {
        const SDL_Rect band{0, 0, part.w, std::min(kBandRows, part.y + part.h - y)};
        void* pixels = nullptr;
        int pitch = 0;
        // Locking the scratch first finishes the copy of the band before.
        if (SDL_LockTexture(scratch, &band, &pixels, &pitch) != 0) {
            break;
        }
        lastStretch_->draw(static_cast<const std::uint8_t*>(picture), picturePitch, part.x - whole.x,
                           y - whole.y, band.w, band.h, static_cast<std::uint8_t*>(pixels), pitch);
        SDL_UnlockTexture(scratch);
        const SDL_Rect to{part.x, y, band.w, band.h};
        SDL_RenderCopy(renderer_, scratch, &band, &to);
    }
    SDL_UnlockTexture(command.texture);
}

void SdlRenderer::forgetOldStretches() {
    // A picture that breathes comes back to the sizes it had, so a stretch is kept a while after
    // its last draw; past the budget only the last frame's stretches are kept.
    long idlePixels = 0;
    for (const auto& [key, stretched] : stretched_) {
        if (stretched.lastFrame < framesFinished_ && stretched.texture) {
            idlePixels += static_cast<long>(key.sizes[4]) * key.sizes[5];
        }
    }
    const int oldest =
        idlePixels > kMostIdleStretchPixels ? framesFinished_ : framesFinished_ - kStretchKeptFrames;
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (it->second.lastFrame < oldest) {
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
        points[i] = SDL_FPoint{p.x, static_cast<float>(outputHeight_) - p.y};
        command.vertices[i] = SDL_Vertex{points[i], color, SDL_FPoint{corners[i].u, corners[i].v}};
    }
    command.bounds = pixelsAround(points, 4);
    record(command);
}

void SdlRenderer::fillRect(const Rect& rect, const AffineTransform& nodeToFrame, Color4B color) {
    if (color.a == 0) {
        return; // paints nothing
    }
    const AffineTransform nodeToWindow = toOutput(nodeToFrame);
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
        points[i] = SDL_FPoint{p.x, static_cast<float>(outputHeight_) - p.y};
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

void SdlRenderer::run(const Command& command, const SDL_Rect& clip) {
    SDL_Texture* texture = command.texture;
    if (command.kind == Command::Stretch) {
        drawStretch(command, clip);
        return;
    }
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
    SDL_Rect grown = intersect(rect, recording_->area);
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

std::size_t SdlRenderer::findDamage() {
    Recording& recording = *recording_;
    recording.damage.clear();
    const SDL_Rect& whole = recording_->area;
    if (wholeNext_ || std::memcmp(&clearColor_, &previousClearColor_, sizeof clearColor_) != 0) {
        recording.damage.push_back(whole);
        return 0;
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
    // In between, the two frames' draws are lined up: a draw that matches one a few places on
    // in the other frame marks the ones skipped on either side as added or gone, so a picture that
    // appears or goes does not make every draw after it count as changed. The pixels no added or
    // gone draw touches get the same draws in the same order as before.
    const std::size_t nowEnd = n - tail;
    const std::size_t beforeEnd = m - tail;
    std::size_t i = head;
    std::size_t j = head;
    // Each search looks this far ahead on either side, and all the searches together are bounded:
    // a frame whose draws all changed is drawn whole without a search for each.
    constexpr std::size_t kLookAhead = 8;
    long searchBudget = static_cast<long>(nowEnd - head + beforeEnd - head) * 16;
    while (i < nowEnd && j < beforeEnd && searchBudget > 0) {
        if (now[i].sameAs(before[j])) {
            ++i;
            ++j;
            continue;
        }
        // The nearest pair that matches again, fewest draws skipped first.
        std::size_t skipNow = 1;
        std::size_t skipBefore = 1;
        bool found = false;
        for (std::size_t skipped = 1; skipped <= 2 * kLookAhead && !found; ++skipped) {
            for (std::size_t a = 0; a <= skipped && !found; ++a) {
                const std::size_t b = skipped - a;
                if (a > kLookAhead || b > kLookAhead || i + a >= nowEnd || j + b >= beforeEnd) {
                    continue;
                }
                --searchBudget;
                if (now[i + a].sameAs(before[j + b])) {
                    skipNow = a;
                    skipBefore = b;
                    found = true;
                }
            }
        }
        if (!found) {
            skipNow = 1; // changed in place
            skipBefore = 1;
        }
        for (std::size_t k = 0; k < skipNow; ++k) {
            addDamage(now[i + k].bounds);
        }
        for (std::size_t k = 0; k < skipBefore; ++k) {
            addDamage(before[j + k].bounds);
        }
        i += skipNow;
        j += skipBefore;
    }
    for (; i < nowEnd; ++i) {
        addDamage(now[i].bounds);
    }
    for (; j < beforeEnd; ++j) {
        addDamage(before[j].bounds);
    }
    growOverCutCopies();
    long damaged = 0;
    for (const SDL_Rect& region : recording.damage) {
        damaged += area(region);
    }
    if (static_cast<double>(damaged) > kWholeShare * static_cast<double>(area(whole))) {
        recording.damage.assign(1, whole);
    }
    return head;
}

std::size_t SdlRenderer::stillDraws() const {
    return stillCommands_.size();
}

void SdlRenderer::keepStillLayers(std::size_t sharedHead) {
    const std::vector<Command>& commands = recording_->commands;
    if (!stillCommands_.empty()) {
        const bool same = !wholeNext_ && stillCommands_.size() <= commands.size() &&
                          std::memcmp(&stillClear_, &clearColor_, sizeof clearColor_) == 0 &&
                          std::equal(stillCommands_.begin(), stillCommands_.end(), commands.begin(),
                                     [](const Command& a, const Command& b) { return a.sameAs(b); });
        if (same) {
            return;
        }
        stillCommands_.clear();
        steadyFrames_ = 0;
    }
    if (outputFormat_ == 0 || sharedHead < 2) {
        // Nothing to hold, or one draw: copying it costs what drawing it does.
        steadyFrames_ = 0;
        return;
    }
    steadyHead_ = steadyFrames_ == 0 ? sharedHead : std::min(steadyHead_, sharedHead);
    if (++steadyFrames_ >= kStillFrames) {
        drawStillLayers(steadyHead_);
        steadyFrames_ = 0;
    }
}

void SdlRenderer::drawStillLayers(std::size_t count) {
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) {
        return;
    }
    int stillWidth = 0;
    int stillHeight = 0;
    if (still_ && (SDL_QueryTexture(still_, nullptr, nullptr, &stillWidth, &stillHeight) != 0 ||
                   stillWidth != outputWidth || stillHeight != outputHeight)) {
        SDL_DestroyTexture(still_);
        still_ = nullptr;
    }
    if (!still_) {
        still_ =
            SDL_CreateTexture(renderer_, outputFormat_, SDL_TEXTUREACCESS_TARGET, outputWidth, outputHeight);
        if (!still_) {
            return; // every region draws all its draws, as without the still layers
        }
        SDL_SetTextureBlendMode(still_, SDL_BLENDMODE_NONE);
    }
    // As the plain mode draws them: over the clear colour, each under its own clip.
    const std::vector<Command>& commands = recording_->commands;
    SDL_SetRenderTarget(renderer_, still_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer_);
    for (std::size_t i = 0; i < count; ++i) {
        const SDL_Rect& clip = commands[i].clipped ? commands[i].clip : recording_->area;
        SDL_RenderSetClipRect(renderer_, &clip);
        run(commands[i], clip);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, target_);
    stillCommands_.assign(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(count));
    stillClear_ = clearColor_;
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
    const std::size_t still = stillCommands_.size();
    if (still > 0 && first < still) {
        // The still layers hold what the first draws leave here: copied, not drawn again.
        SDL_RenderCopy(renderer_, still_, &region, &region);
        first = still;
        covered = true;
    }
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
        run(command, clip);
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
    if (direct_ && (wholeNext_ || mode_ == Mode::Plain)) {
        // The bars beside the frame.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (mode_ == Mode::Plain) {
        // Every draw as it came, over a cleared frame, each under its own clip.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
        if (direct_) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &recording_->area);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        } else {
            SDL_RenderClear(renderer_);
        }
        for (const Command& command : recording.commands) {
            const SDL_Rect& clip = command.clipped ? command.clip : recording_->area;
            SDL_RenderSetClipRect(renderer_, &clip);
            run(command, clip);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        pixelsDrawn_ = area(recording_->area);
        recording.damage.assign(1, recording_->area);
        showWhole_ = true;
    } else {
        keepStillLayers(findDamage());
        if (wholeNext_) {
            showWhole_ = true;
        }
        for (const SDL_Rect& region : recording.damage) {
            drawRegion(region);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    wholeNext_ = false;
    forgetOldStretches();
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
    if (direct_) {
        SDL_RenderFlush(renderer_);
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        if (showWhole_) {
            SDL_UpdateWindowSurface(window);
        } else {
            const std::vector<SDL_Rect>& damage = recording_->damage;
            SDL_UpdateWindowSurfaceRects(window, damage.data(), static_cast<int>(damage.size()));
        }
        showWhole_ = false;
        return;
    }
    if (!target_) {
        SDL_RenderFlush(renderer_);
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const SDL_Rect shown = fitted(outputWidth, outputHeight, width_, height_);
    SDL_RenderSetClipRect(renderer_, nullptr); // the whole window shows the frame
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, target_, nullptr, &shown);
    showWhole_ = false;
    SDL_RenderPresent(renderer_);
}

int SdlRenderer::pictureWidth() const {
    return direct_ ? recording_->area.w : width_;
}

int SdlRenderer::pictureHeight() const {
    return direct_ ? recording_->area.h : height_;
}

std::unique_ptr<TextureHandle> SdlRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
    bool opaque = true;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    for (std::size_t alpha = 3; alpha < size && opaque; alpha += 4) {
        opaque = rgba[alpha] == 255;
    }
    const std::uint32_t format = opaque ? opaqueFormat_ : textureFormat_;
    // The software renderer's streaming pictures are its plain ones that may also be read: a stretch
    // too large to keep is drawn from them.
    SDL_Texture* texture = SDL_CreateTexture(
        renderer_, format, software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        STAGE_LOG_ERROR("backend", "cannot make a %dx%d texture: %s", width, height, SDL_GetError());
        return nullptr;
    }
    const void* pixels = rgba;
    std::vector<std::uint8_t> reordered;
    if (format != SDL_PIXELFORMAT_RGBA32) {
        reordered.resize(size);
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, format, reordered.data(),
                          width * 4);
        pixels = reordered.data();
    }
    if (SDL_UpdateTexture(texture, nullptr, pixels, width * 4) != 0) {
        STAGE_LOG_ERROR("backend", "cannot fill a %dx%d texture: %s", width, height, SDL_GetError());
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_unique<SdlTextureHandle>(texture, opaque, software_, alive_);
}

bool SdlRenderer::readLastFrame(std::vector<std::uint8_t>& rgba) {
    if (framesFinished_ == 0) {
        return false;
    }
    // A software window holds the frame at its own scale; otherwise it is the target or the surface.
    const SDL_Rect whole = direct_ ? recording_->area : SDL_Rect{0, 0, width_, height_};
    rgba.assign(static_cast<std::size_t>(whole.w) * static_cast<std::size_t>(whole.h) * 4, 0);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (target_) {
        SDL_SetRenderTarget(renderer_, target_);
    }
    int result = SDL_RenderReadPixels(renderer_, &whole, SDL_PIXELFORMAT_RGBA32, rgba.data(), whole.w * 4);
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
