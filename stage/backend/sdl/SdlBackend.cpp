#include "stage/backend/sdl/SdlBackend.h"

#include "stage/Log.h"
#include "stage/Texture.h"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <stb_image_write.h>
#include <system_error>

namespace stage {

namespace {

// Larger frames are a typo in --size, and would ask for gigabytes of frame buffer.
constexpr float kLargestFrameSide = 8192.0f;

// The share of the desktop a window of a tall phone screen may take.
constexpr float kDesktopShare = 0.9f;

// Whether the machine has a GPU a renderer could use: a render node, or a driver's own device. Only
// Linux is asked; elsewhere the accelerated renderer is taken on trust.
bool hasGpuDevice() {
#ifdef __linux__
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) {
            return true;
        }
    }
    return std::filesystem::exists("/dev/nvidia0", error);
#else
    return true;
#endif
}

// The name of the software rasteriser behind renderer's OpenGL, or null when a GPU draws (or the
// renderer is not OpenGL's).
const char* emulatedGpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return nullptr;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) {
        return nullptr;
    }
    for (const char* rasteriser : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"}) {
        if (std::strstr(name, rasteriser)) {
            return rasteriser;
        }
    }
    return nullptr;
}

} // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const SdlBackendOptions& options) {
    const Size& frame = options.frameSize;
    if (!(frame.width >= 1 && frame.height >= 1 && frame.width <= kLargestFrameSide &&
          frame.height <= kLargestFrameSide)) {
        STAGE_LOG_ERROR("backend", "a %gx%g screen cannot be emulated (1 to %g pixels a side)",
                        static_cast<double>(frame.width), static_cast<double>(frame.height),
                        static_cast<double>(kLargestFrameSide));
        return nullptr;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend(options));
    bool opened =
        options.headless ? backend->openOffscreen() : backend->openWindow(options.title, options.renderer);
    if (!opened) {
        return nullptr;
    }
    // Headless runs are tests and screenshots: they must neither need nor use a speaker. A window's
    // sound device opens beside the first frames, not before them.
    backend->audio_ = options.headless ? std::make_unique<SdlAudio>("dummy")
                                       : std::make_unique<SdlAudio>("", SdlAudio::Opening::InBackground);
    return backend;
}

SdlBackend::SdlBackend(const SdlBackendOptions& options)
    : frameSize_{std::floor(options.frameSize.width), std::floor(options.frameSize.height)},
      headless_(options.headless) {}

SdlBackend::~SdlBackend() {
    renderer_.reset(); // before SDL_DestroyRenderer, so that surviving textures let go quietly
    if (sdlRenderer_) {
        SDL_DestroyRenderer(sdlRenderer_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    audio_.reset();
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit(); // the last user also lets go of what SDL keeps beside the subsystems (D-Bus)
    }
}

bool SdlBackend::openOffscreen() {
    int width = static_cast<int>(frameSize_.width);
    int height = static_cast<int>(frameSize_.height);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) {
        sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    if (!sdlRenderer_) {
        STAGE_LOG_ERROR("backend", "cannot make a %dx%d off-screen renderer: %s", width, height,
                        SDL_GetError());
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, width, height, false);
    input_ = std::make_unique<SdlInput>(frameSize_, frameSize_);
    return renderer_->isUsable();
}

bool SdlBackend::openWindow(const std::string& title, RendererChoice choice) {
    // The mouse is finger 0 and touches are fingers of their own: SDL must not fake one from the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        STAGE_LOG_ERROR("backend", "no display (%s); run with --headless to draw off-screen", SDL_GetError());
        return false;
    }
    videoStarted_ = true;

    int width = static_cast<int>(frameSize_.width);
    int height = static_cast<int>(frameSize_.height);
    float shrink = 1.0f;
    SDL_Rect desktop{};
    if (SDL_GetDisplayUsableBounds(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        shrink = std::min({1.0f, kDesktopShare * static_cast<float>(desktop.w) / frameSize_.width,
                           kDesktopShare * static_cast<float>(desktop.h) / frameSize_.height});
    }
    int windowWidth = std::max(1, static_cast<int>(frameSize_.width * shrink));
    int windowHeight = std::max(1, static_cast<int>(frameSize_.height * shrink));
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                               windowHeight, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        STAGE_LOG_ERROR("backend", "cannot open a window: %s", SDL_GetError());
        return false;
    }
    sdlRenderer_ = createWindowRenderer(choice);
    if (!sdlRenderer_) {
        STAGE_LOG_ERROR("backend", "cannot draw in the window: %s", SDL_GetError());
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, width, height, true);
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    input_ = std::make_unique<SdlInput>(
        frameSize_, Size{static_cast<float>(windowWidth), static_cast<float>(windowHeight)});
    return renderer_->isUsable();
}

SDL_Renderer* SdlBackend::createWindowRenderer(RendererChoice choice) {
    SDL_Renderer* renderer = nullptr;
    if (choice == RendererChoice::Auto && !hasGpuDevice()) {
        STAGE_LOG_INFO("backend", "no GPU device: drawing with SDL's software renderer");
    } else if (choice != RendererChoice::Software) {
        renderer = SDL_CreateRenderer(
            window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer) {
            STAGE_LOG_INFO("backend", "no accelerated renderer (%s); drawing in software", SDL_GetError());
        } else if (const char* emulation = emulatedGpu(renderer);
                   emulation && choice == RendererChoice::Auto) {
            // An emulated GPU rasterises every pixel of every frame on the processor, many times
            // the work of SDL's own software renderer.
            STAGE_LOG_INFO("backend", "the GPU is emulated (%s): drawing with SDL's software renderer",
                           emulation);
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) {
        // The window's own pixels, not a texture of a GPU renderer under them: SDL would otherwise
        // open a trial OpenGL context to decide, loading an emulated GPU of a hundred megabytes.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (renderer) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0) {
            STAGE_LOG_INFO("backend", "drawing with SDL's %s renderer", info.name);
        }
    }
    return renderer;
}

std::unique_ptr<TextureHandle> SdlBackend::createTexture(int width, int height, const std::uint8_t* rgba) {
    return renderer_->createTexture(width, height, rgba);
}

void SdlBackend::pollEvents(std::vector<InputEvent>& out) {
    audio_->settle();
    if (headless_) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_RESTORED)) {
            renderer_->invalidate();
        }
        input_->translate(event, out);
    }
}

bool SdlBackend::saveScreenshot(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    if (!readLastFrame(rgba)) {
        STAGE_LOG_WARN("backend", "%s: no finished frame to save yet", path.c_str());
        return false;
    }
    // A screen is opaque: what blending left in the target's alpha is no part of the picture, and
    // an image viewer would show it as a paler frame than the player saw.
    for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4) {
        rgba[alpha] = 255;
    }
    int width = renderer_->pictureWidth();
    int height = renderer_->pictureHeight();
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        STAGE_LOG_WARN("backend", "%s: screenshot not written (%s)", path.c_str(),
                       errno ? std::strerror(errno) : "the PNG writer failed");
        return false;
    }
    return true;
}

double SdlBackend::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

} // namespace stage
