#pragma once
// The browser platform: WebGL on the page's canvas ("#canvas"), drawn by the GL renderer, Web Audio,
// the page's pointer,
// touch and key input, and the browser's animation frames for the clock. The canvas's drawing
// buffer is the frame size; the page scales the canvas to fit its window.

#include "stage/Backend.h"
#include "stage/backend/gl/GlRenderer.h"
#include "stage/backend/web/WebAudio.h"
#include "stage/backend/web/WebInput.h"

#include <memory>
#include <string>
#include <vector>

namespace stage {

/// The web platform.
class WebBackend final : public Backend {
public:
    /// A backend drawing frames of frameSize on the canvas; null (and a log line) when the browser
    /// gives no WebGL.
    [[nodiscard]] static std::unique_ptr<WebBackend> create(Size frameSize);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    Renderer& renderer() override { return *renderer_; }
    AudioDevice& audio() override { return audio_; }
    Size frameSize() const override { return frameSize_; }
    std::unique_ptr<TextureHandle> createTexture(int width, int height, const std::uint8_t* rgba) override;
    void pollEvents(std::vector<InputEvent>& out) override;
    /// Saves nothing (the page keeps no screenshots): false and a log line.
    bool saveScreenshot(const std::string& path) override;
    /// Seconds on the page's clock (performance.now()).
    double now() const override;

    /// The renderer, with its batch counts.
    GlRenderer& glRenderer() { return *renderer_; }
    /// The input, for the browser's callbacks.
    WebInput& input() { return input_; }

private:
    explicit WebBackend(Size frameSize);
    bool open();

    Size frameSize_;
    int context_ = 0;
    std::unique_ptr<GlRenderer> renderer_;
    WebAudio audio_;
    WebInput input_;
};

} // namespace stage
