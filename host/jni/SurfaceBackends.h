#pragma once
// The backends libgame.so can draw a Java host's surface with: the GL renderer in the host's
// context (a phone's, the JVM harness's), or, for the tests' reference frames, SDL's software
// renderer on a picture in memory of the surface's size.

#include "stage/SurfaceBackend.h"

#include <memory>

/// The GL renderer in the GL context current on the calling thread, which the host owns; sound
/// through SDL (its silent driver where there is no sound device). Null (and a log line) when the
/// context gives no GLES 2 renderer.
[[nodiscard]] std::unique_ptr<stage::SurfaceBackend> makeGlSurfaceBackend(stage::Size pixels);
/// SDL's software renderer off-screen: the frames the GL ones are checked against. It cannot be
/// resized and has no context to lose. Null (and a log line) when SDL cannot give it.
[[nodiscard]] std::unique_ptr<stage::SurfaceBackend> makeSoftwareSurfaceBackend(stage::Size pixels);
