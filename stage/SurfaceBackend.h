#pragma once
// The backend of a host that owns the drawing surface and calls the game on its GL thread (a phone's
// renderer, the JVM harness). The game's entry points make it through the maker the host side of the
// library installs as it loads, so that nothing above stage/ names a backend.

#include "stage/Backend.h"

#include <functional>
#include <memory>

namespace stage {

/// A backend drawing into a surface its host owns: the host says when the surface's size changes and
/// when its GL context was lost and made again.
class SurfaceBackend : public Backend {
public:
    /// The surface has a new size in pixels: false, and nothing changed, when it cannot be drawn.
    /// The director must be told too (Director::setFrameSize).
    [[nodiscard]] virtual bool setSurfaceSize(Size pixels) = 0;
    /// The context was lost and a new one is current: every shader, buffer and texture is made
    /// again from what the framework holds; false (and a log line) when it cannot be.
    [[nodiscard]] virtual bool recreateAfterContextLoss() = 0;
};

/// Makes the backend for a host's surface of the given pixels, on the thread where the host's
/// context is current; null when it cannot (it has logged why).
using SurfaceBackendMaker = std::function<std::unique_ptr<SurfaceBackend>(Size pixels)>;

/// Installs the maker makeSurfaceBackend() uses (replacing any before it).
void setSurfaceBackendMaker(SurfaceBackendMaker maker);
/// A backend for a host's surface of the given pixels from the installed maker; null (and a log
/// line) when none is installed or it fails.
[[nodiscard]] std::unique_ptr<SurfaceBackend> makeSurfaceBackend(Size pixels);

} // namespace stage
