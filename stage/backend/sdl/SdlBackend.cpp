#include "stage/backend/sdl/SdlBackend.h"

#include "stage/Log.h"
#include "stage/Texture.h"
#include "stage/backend/gl/ScreenPng.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// The name of the software rasteriser behind the current OpenGL context, or null when a GPU draws.
const char* emulatedGpu() {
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

// The same for renderer's OpenGL, or null when the renderer is not OpenGL's.
const char* emulatedGpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return nullptr;
    }
    return emulatedGpu();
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
    bool opened = !options.headless ? backend->openWindow(options.title, options.renderer)
                  : options.renderer == RendererChoice::Gl ? backend->openGlOffscreen()
                                                           : backend->openOffscreen();
    if (!opened) {
        return nullptr;
    }
    // Headless runs are tests and screenshots: they must neither need nor use a speaker.
    backend->audio_ = std::make_unique<SdlAudio>(options.headless ? "dummy" : "");
    return backend;
}

SdlBackend::SdlBackend(const SdlBackendOptions& options)
    : frameSize_{std::floor(options.frameSize.width), std::floor(options.frameSize.height)},
      headless_(options.headless) {}

SdlBackend::~SdlBackend() {
    // Renderers before their contexts, so that surviving textures let go quietly.
    glRenderer_.reset();
    pbuffer_.reset();
    if (glContext_) {
        SDL_GL_DeleteContext(glContext_);
    }
    renderer_.reset();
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
    drawing_ = renderer_.get();
    input_ = std::make_unique<SdlInput>(frameSize_, frameSize_);
    return renderer_->isUsable();
}

bool SdlBackend::openGlOffscreen() {
    const auto width = static_cast<int>(frameSize_.width);
    const auto height = static_cast<int>(frameSize_.height);
    pbuffer_ = EglPbuffer::create(width, height);
    if (!pbuffer_) {
        return false; // EGL has said why
    }
    STAGE_LOG_INFO("backend", "drawing with the GL renderer on an EGL pbuffer (%s)",
                   pbuffer_->rendererName().c_str());
    glRenderer_ = std::make_unique<GlRenderer>();
    drawing_ = glRenderer_.get();
    input_ = std::make_unique<SdlInput>(frameSize_, frameSize_);
    return glRenderer_->isUsable();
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
    // Without a display SDL falls back on its own to drivers that draw nowhere: a window there would
    // play unseen until killed. Only SDL_VIDEODRIVER naming such a driver asks for one.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool drawsNowhere =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (drawsNowhere && !(asked && std::strcmp(asked, driver) == 0)) {
        STAGE_LOG_ERROR("backend",
                        "no display (SDL's video driver is \"%s\"); run with --headless to draw off-screen",
                        driver);
        return false;
    }

    float shrink = 1.0f;
    SDL_Rect desktop{};
    if (SDL_GetDisplayUsableBounds(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        shrink = std::min({1.0f, kDesktopShare * static_cast<float>(desktop.w) / frameSize_.width,
                           kDesktopShare * static_cast<float>(desktop.h) / frameSize_.height});
    }
    const int windowWidth = std::max(1, static_cast<int>(frameSize_.width * shrink));
    const int windowHeight = std::max(1, static_cast<int>(frameSize_.height * shrink));
    auto createWindow = [&](Uint32 flags) {
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                   windowHeight, SDL_WINDOW_RESIZABLE | flags);
        if (!window_) {
            STAGE_LOG_ERROR("backend", "cannot open a window: %s", SDL_GetError());
            return false;
        }
        int shownWidth = 0;
        int shownHeight = 0;
        SDL_GetWindowSize(window_, &shownWidth, &shownHeight);
        input_ = std::make_unique<SdlInput>(
            frameSize_, Size{static_cast<float>(shownWidth), static_cast<float>(shownHeight)});
        return true;
    };
    if (choice == RendererChoice::Gl || (choice == RendererChoice::Auto && hasGpuDevice())) {
        // The context's attributes choose the window's pixel format: they go first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        if (!createWindow(SDL_WINDOW_OPENGL)) {
            return false;
        }
        const GlWindow outcome = openGlWindow(choice);
        if (outcome == GlWindow::Drawing) {
            return true;
        }
        if (choice == RendererChoice::Gl) {
            return false; // asked for, and not to be had: said why
        }
        if (outcome == GlWindow::Emulated) {
            choice = RendererChoice::Software;
        }
        // SDL's renderers want a window of their own.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!createWindow(0)) {
        return false;
    }
    sdlRenderer_ = createWindowRenderer(choice);
    if (!sdlRenderer_) {
        STAGE_LOG_ERROR("backend", "cannot draw in the window: %s", SDL_GetError());
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, static_cast<int>(frameSize_.width),
                                              static_cast<int>(frameSize_.height), true);
    drawing_ = renderer_.get();
    return renderer_->isUsable();
}

SdlBackend::GlWindow SdlBackend::openGlWindow(RendererChoice choice) {
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_) {
        STAGE_LOG_INFO("backend", "no OpenGL ES 2 context in the window (%s)", SDL_GetError());
        return GlWindow::Failed;
    }
    if (const char* emulation = emulatedGpu(); emulation && choice == RendererChoice::Auto) {
        // An emulated GPU rasterises every pixel of every frame on the processor, many times the
        // work of SDL's software renderer, which draws again only what changed.
        STAGE_LOG_INFO("backend", "the GPU is emulated (%s): drawing with SDL's software renderer",
                       emulation);
        SDL_GL_DeleteContext(glContext_);
        glContext_ = nullptr;
        return GlWindow::Emulated;
    }
    SDL_GL_SetSwapInterval(1);
    glRenderer_ = std::make_unique<GlRenderer>();
    if (!glRenderer_->isUsable()) {
        glRenderer_.reset();
        SDL_GL_DeleteContext(glContext_);
        glContext_ = nullptr;
        return GlWindow::Failed;
    }
    // The swap waits for the next poll: until then the finished frame stays in the back buffer, where
    // a screenshot reads it (after a swap the back buffer's pixels are undefined).
    glRenderer_->setPresenter([this] { swapPending_ = true; });
    placeGlFrame();
    drawing_ = glRenderer_.get();
    STAGE_LOG_INFO("backend", "drawing with the GL renderer in the window");
    return GlWindow::Drawing;
}

void SdlBackend::placeGlFrame() {
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    if (drawableWidth <= 0 || drawableHeight <= 0) {
        return; // minimised: nothing is shown
    }
    // Letter-boxed as the window's input maps the fingers.
    const float scale = std::min(static_cast<float>(drawableWidth) / frameSize_.width,
                                 static_cast<float>(drawableHeight) / frameSize_.height);
    const float width = frameSize_.width * scale;
    const float height = frameSize_.height * scale;
    const Rect placement{(static_cast<float>(drawableWidth) - width) * 0.5f,
                         (static_cast<float>(drawableHeight) - height) * 0.5f, width, height};
    glRenderer_->setPlacement(&placement);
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
    return glRenderer_ ? glRenderer_->createTexture(width, height, rgba)
                       : renderer_->createTexture(width, height, rgba);
}

bool SdlBackend::readLastFrame(std::vector<std::uint8_t>& rgba) {
    return glRenderer_ ? glRenderer_->readFrame(rgba) : renderer_->readLastFrame(rgba);
}

void SdlBackend::pollEvents(std::vector<InputEvent>& out) {
    if (headless_) {
        return;
    }
    if (swapPending_) {
        SDL_GL_SwapWindow(window_);
        swapPending_ = false;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_RESTORED)) {
            if (renderer_) {
                renderer_->invalidate();
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                placeGlFrame();
            }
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
    return glRenderer_ ? writeScreenPng(path, glRenderer_->readWidth(), glRenderer_->readHeight(), rgba)
                       : writeScreenPng(path, renderer_->width(), renderer_->height(), rgba);
}

double SdlBackend::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

} // namespace stage
