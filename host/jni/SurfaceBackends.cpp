/*
 * Wraps the GL and the SDL software backends as the surface backend a Java host drives. A template
 * forwards drawing, sound, input and timing to the backend it owns, and its two subclasses settle
 * what a resize and a lost context mean for each. The makers create the inner backend first and
 * wrap it only when that worked, so the forwarding calls have a backend to go to.
 */
#include "SurfaceBackends.h"

#include "stage/Log.h"
#include "stage/Texture.h"
#include "stage/backend/gl/GlBackend.h"
#include "stage/backend/sdl/SdlAudio.h"
#include "stage/backend/sdl/SdlBackend.h"

#include <utility>

namespace {

// A surface backend drawing through another backend; what the surface's events mean is the
// subclass's.
template <typename Inner> class SurfaceOver : public stage::SurfaceBackend {
public:
    // Takes ownership; inner must not be null, since the calls below use it unchecked.
    explicit SurfaceOver(std::unique_ptr<Inner> inner) : inner_(std::move(inner)) {}

    stage::Renderer& renderer() override { return inner_->renderer(); }
    stage::AudioDevice& audio() override { return inner_->audio(); }
    stage::Size frameSize() const override { return inner_->frameSize(); }
    std::unique_ptr<stage::TextureHandle> createTexture(int width, int height,
                                                        const std::uint8_t* rgba) override {
        return inner_->createTexture(width, height, rgba);
    }
    void pollEvents(std::vector<stage::InputEvent>& out) override { inner_->pollEvents(out); }
    bool saveScreenshot(const std::string& path) override { return inner_->saveScreenshot(path); }
    double now() const override { return inner_->now(); }

protected:
    // Gives the subclasses the concrete backend, for what they do not simply inherit.
    Inner& inner() { return *inner_; }

private:
    std::unique_ptr<Inner> inner_;
};

class GlSurface final : public SurfaceOver<stage::GlBackend> {
public:
    using SurfaceOver::SurfaceOver;
    bool setSurfaceSize(stage::Size pixels) override { return inner().setSurfaceSize(pixels); }
    bool recreateAfterContextLoss() override { return inner().recreateAfterContextLoss(); }
};

class SoftwareSurface final : public SurfaceOver<stage::SdlBackend> {
public:
    using SurfaceOver::SurfaceOver;
    // Refuses each size, even the present one, and leaves the picture as it was.
    bool setSurfaceSize(stage::Size pixels) override {
        STAGE_LOG_ERROR("backend", "the software surface stays %gx%g: it cannot be resized to %gx%g",
                        static_cast<double>(frameSize().width), static_cast<double>(frameSize().height),
                        static_cast<double>(pixels.width), static_cast<double>(pixels.height));
        return false;
    }
    bool recreateAfterContextLoss() override { return true; } // no context: nothing was lost
};

} // namespace

// The context must be current before this call. "dummy" names SDL's silent audio driver.
std::unique_ptr<stage::SurfaceBackend> makeGlSurfaceBackend(stage::Size pixels) {
    std::unique_ptr<stage::GlBackend> backend =
        stage::GlBackend::create(pixels, std::make_unique<stage::SdlAudio>("dummy"));
    if (!backend) {
        return nullptr; // the backend has said why
    }
    return std::make_unique<GlSurface>(std::move(backend));
}

std::unique_ptr<stage::SurfaceBackend> makeSoftwareSurfaceBackend(stage::Size pixels) {
    stage::SdlBackendOptions options;
    // The picture gets the surface's size here, once, as SoftwareSurface turns down later resizes.
    options.frameSize = pixels;
    options.headless = true;
    options.renderer = stage::RendererChoice::Software;
    std::unique_ptr<stage::SdlBackend> backend = stage::SdlBackend::create(options);
    if (!backend) {
        return nullptr; // the backend has said why
    }
    return std::make_unique<SoftwareSurface>(std::move(backend));
}
