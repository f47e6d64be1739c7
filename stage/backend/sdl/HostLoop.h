#pragma once
// The frame loop of a desktop program: install the SDL backend the options ask for, run frames,
// write the screenshot. The example and the game's desktop host share it.

#include "stage/backend/sdl/HostOptions.h"

#include <string>

namespace stage {

/// Installs in the director an SDL backend for options (a window titled title, or off-screen when
/// headless). False (and a log line naming --headless when there is no display) when no backend
/// can be made; a window is never replaced by off-screen drawing the user did not ask for.
[[nodiscard]] bool installSdlBackend(const HostOptions& options, const std::string& title);

/// Runs frames until the window closes, the program ends the director, or options.frameLimit()
/// frames have run. Headless frames step by the director's animation interval; in a window they
/// follow the clock and are paced to that interval. Then writes options.screenshotPath when set.
/// Returns the exit status: 0, or 1 when the screenshot could not be written.
int runHostLoop(const HostOptions& options);

} // namespace stage
