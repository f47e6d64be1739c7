#pragma once
// The desktop platform: SDL2 for the window, drawing, input and sound. In a window the frame is
// drawn at the size of the screen being emulated and shown fitted into a window that fits the
// desktop, by SDL's renderer or by the GL renderer in the window's OpenGL ES 2 context. Headless, it
// draws with SDL's software renderer on a picture in memory, or with the GL renderer on an EGL
// pbuffer: no display, no window and no sound device are needed (sound goes to SDL's silent driver).

#include "stage/Backend.h"
#include "stage/backend/gl/GlRenderer.h"
#include "stage/backend/sdl/EglPbuffer.h"
#include "stage/backend/sdl/HostOptions.h"
#include "stage/backend/sdl/SdlAudio.h"
#include "stage/backend/sdl/SdlInput.h"
#include "stage/backend/sdl/SdlRenderer.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace stage {

/// How to set the SDL backend up.
struct SdlBackendOptions {
    Size frameSize{720, 1280}; ///< the screen to emulate, in pixels
    bool headless = false;     ///< off-screen rendering, no window, silent sound
    std::string title = "Quellmoor";
    RendererChoice renderer = RendererChoice::Auto; ///< what draws
};

/// The SDL platform.
class SdlBackend final : public Backend {
public:
    /// A backend as options ask; null (and a log line saying why) when SDL cannot give it, for
    /// example a window without a display.
    [[nodiscard]] static std::unique_ptr<SdlBackend> create(const SdlBackendOptions& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    Renderer& renderer() override { return *drawing_; }
    AudioDevice& audio() override { return *audio_; }
    Size frameSize() const override { return frameSize_; }
    std::unique_ptr<TextureHandle> createTexture(int width, int height, const std::uint8_t* rgba) override;
    /// The window's events since the last call (none when headless). A window uncovered or
    /// resized is drawn whole again. In a GL window the last finished frame is shown first.
    void pollEvents(std::vector<InputEvent>& out) override;
    bool saveScreenshot(const std::string& path) override;
    /// Seconds on a steady clock since the backend was made.
    double now() const override;

    /// Whether the backend draws off-screen.
    bool isHeadless() const { return headless_; }
    /// The last finished frame as RGBA rows, top row first; false before the first frame. In a
    /// GL window it is the frame as the window shows it, at the window's size.
    [[nodiscard]] bool readLastFrame(std::vector<std::uint8_t>& rgba);
    /// The GL renderer when it draws (--renderer gl), with its batch counts; null otherwise.
    GlRenderer* glRenderer() { return glRenderer_.get(); }
    /// The sound device, with its availability.
    SdlAudio& sdlAudio() { return *audio_; }

private:
    explicit SdlBackend(const SdlBackendOptions& options);
    bool openWindow(const std::string& title, RendererChoice choice);
    enum class GlWindow { Drawing, Emulated, Failed };
    GlWindow openGlWindow(RendererChoice choice);
    void placeGlFrame();
    SDL_Renderer* createWindowRenderer(RendererChoice choice);
    bool openOffscreen();
    bool openGlOffscreen();

    Size frameSize_;
    bool headless_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    void* glContext_ = nullptr; // the window's SDL_GLContext
    bool swapPending_ = false;  // a GL frame is finished and not yet shown
    std::unique_ptr<EglPbuffer> pbuffer_;
    std::unique_ptr<GlRenderer> glRenderer_; // destroyed before its context
    Renderer* drawing_ = nullptr;            // the one of the two that draws
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlInput> input_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace stage
