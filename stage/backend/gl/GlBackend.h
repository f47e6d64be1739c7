#pragma once
// The platform of a host that owns a GL surface and calls the game on its GL thread (a phone's
// renderer thread, the JVM harness's): the host makes the context current, tells the surface's size,
// sends the input through Director::queueInputEvent, and shows each frame itself. The backend only
// draws, through the GlRenderer, into whatever framebuffer the host has bound.

#include "stage/AudioDevice.h"
#include "stage/Backend.h"
#include "stage/backend/gl/GlRenderer.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace stage {

/// A backend on the GL context current on the calling thread, which someone else owns.
class GlBackend final : public Backend {
public:
    /// A backend for a surface of surfaceSize pixels, making its renderer's objects in the context
    /// current now and playing sound through audio; null (and a log line) when the size is not one
    /// or the context refuses the shaders.
    [[nodiscard]] static std::unique_ptr<GlBackend> create(Size surfaceSize,
                                                           std::unique_ptr<AudioDevice> audio);
    ~GlBackend() override = default;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    Renderer& renderer() override { return renderer_; }
    AudioDevice& audio() override { return *audio_; }
    /// The surface's size as last told.
    Size frameSize() const override { return surfaceSize_; }
    std::unique_ptr<TextureHandle> createTexture(int width, int height, const std::uint8_t* rgba) override;
    /// Nothing: the host queues its input with the director.
    void pollEvents(std::vector<InputEvent>&) override {}
    /// Writes the frame drawn last as a PNG, read from the framebuffer bound now: call it before
    /// the host shows the frame.
    bool saveScreenshot(const std::string& path) override;
    /// Seconds on a steady clock since the backend was made.
    double now() const override;

    /// The surface has a new size (a rotation, a split screen): false, and nothing changed, when it
    /// is not one. The director must be told too (Director::setFrameSize) to fit the playing area
    /// again; the next frame draws at the new size.
    [[nodiscard]] bool setSurfaceSize(Size surfaceSize);
    /// The context was lost and a new one is current now: makes every shader, buffer and texture
    /// again (GlRenderer::contextLost, then contextRestored).
    [[nodiscard]] bool recreateAfterContextLoss();
    /// The renderer, with its batch counts and read-back.
    GlRenderer& glRenderer() { return renderer_; }

private:
    GlBackend(Size surfaceSize, std::unique_ptr<AudioDevice> audio);

    Size surfaceSize_;
    GlRenderer renderer_;
    std::unique_ptr<AudioDevice> audio_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace stage
