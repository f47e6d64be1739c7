/*
 * Holds one process-wide maker and calls it to build the surface backend, so a maker must be
 * installed first.
 */
#include "stage/SurfaceBackend.h"

#include "stage/Log.h"

#include <utility>

namespace stage {

namespace {

// A function-local static is built on first use, so installing works even during static
// initialisation.
SurfaceBackendMaker& installedMaker() {
    static SurfaceBackendMaker maker;
    return maker;
}

} // namespace

void setSurfaceBackendMaker(SurfaceBackendMaker maker) {
    installedMaker() = std::move(maker);
}

std::unique_ptr<SurfaceBackend> makeSurfaceBackend(Size pixels) {
    const SurfaceBackendMaker& maker = installedMaker();
    // Calling an empty std::function would throw.
    if (!maker) {
        STAGE_LOG_ERROR("backend",
                        "no backend for the host's %gx%g surface: the library's host side "
                        "installed no maker",
                        static_cast<double>(pixels.width), static_cast<double>(pixels.height));
        return nullptr;
    }
    return maker(pixels);
}

} // namespace stage
