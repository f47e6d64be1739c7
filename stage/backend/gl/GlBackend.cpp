/*
 * Ties a host's GL surface to the renderer and the sound device. Creation checks the surface size,
 * builds the backend, whose renderer member makes its GL objects while being constructed, and
 * hands it out only if that renderer is usable. Afterwards the backend mostly forwards: textures,
 * frame read-back and recovery from a lost context go to the renderer, while the surface size and
 * the clock's start are its own state.
 */
#include "stage/backend/gl/GlBackend.h"

#include "stage/Log.h"
#include "stage/Texture.h"
#include "stage/backend/gl/ScreenPng.h"

#include <cassert>
#include <cmath>

namespace stage {

namespace {

// Larger surfaces are a mistake of the host's, and would ask for gigabytes of frame buffer.
constexpr float kLargestSide = 8192.0f;

// Accepts whole numbers from 1 to kLargestSide: 1080 passes, 1080.5 fails because floor gives
// 1080. A NaN side fails too, since comparisons with NaN are false.
bool isSurfaceSize(Size size) {
    return size.width >= 1 && size.height >= 1 && size.width <= kLargestSide && size.height <= kLargestSide &&
           std::floor(size.width) == size.width && std::floor(size.height) == size.height;
}

} // namespace

std::unique_ptr<GlBackend> GlBackend::create(Size surfaceSize, std::unique_ptr<AudioDevice> audio) {
    assert(audio && "GlBackend::create: a backend needs a sound device");
    if (!isSurfaceSize(surfaceSize)) {
        STAGE_LOG_ERROR("backend", "a %gx%g surface cannot be drawn (whole pixels, 1 to %g a side)",
                        static_cast<double>(surfaceSize.width), static_cast<double>(surfaceSize.height),
                        static_cast<double>(kLargestSide));
        return nullptr;
    }
    // Plain new, because the constructor is private and std::make_unique could not reach it.
    std::unique_ptr<GlBackend> backend(new GlBackend(surfaceSize, std::move(audio)));
    if (!backend->renderer_.isUsable()) {
        return nullptr; // the renderer has said why
    }
    return backend;
}

GlBackend::GlBackend(Size surfaceSize, std::unique_ptr<AudioDevice> audio)
    : surfaceSize_(surfaceSize), audio_(std::move(audio)) {}

std::unique_ptr<TextureHandle> GlBackend::createTexture(int width, int height, const std::uint8_t* rgba) {
    return renderer_.createTexture(width, height, rgba);
}

bool GlBackend::saveScreenshot(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    if (!renderer_.readFrame(rgba)) {
        STAGE_LOG_WARN("backend", "%s: no finished frame to save yet", path.c_str());
        return false;
    }
    // The size comes from the renderer's viewport, not surfaceSize_, because a placed frame can
    // cover just part of the surface and the pixels read have the viewport's dimensions.
    return writeScreenPng(path, renderer_.readWidth(), renderer_.readHeight(), rgba);
}

double GlBackend::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

bool GlBackend::setSurfaceSize(Size surfaceSize) {
    if (!isSurfaceSize(surfaceSize)) {
        STAGE_LOG_ERROR("backend", "a %gx%g surface cannot be drawn; keeping %gx%g",
                        static_cast<double>(surfaceSize.width), static_cast<double>(surfaceSize.height),
                        static_cast<double>(surfaceSize_.width), static_cast<double>(surfaceSize_.height));
        return false;
    }
    // This records the size and touches no GL state; the renderer takes its own dimensions from
    // beginFrame.
    surfaceSize_ = surfaceSize;
    return true;
}

bool GlBackend::recreateAfterContextLoss() {
    // The order matters: contextLost drops the dead names first, and contextRestored asserts that
    // the program name is already 0.
    renderer_.contextLost();
    return renderer_.contextRestored();
}

} // namespace stage
