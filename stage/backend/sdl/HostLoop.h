#pragma once
// The frame loop of a desktop program: install the SDL backend the options ask for, run frames,
// write the screenshot. The example and the game's desktop host share it.

#include "stage/backend/sdl/HostOptions.h"

#include <string>

namespace stage {

/// Installs in the director an SDL backend for options (a window titled title, or off-screen when
/// headless). When no window can be opened the run falls back to off-screen drawing, says so in
/// the log and sets options.headless. False (and a log line) when no backend can be made.
[[nodiscard]] bool installSdlBackend(HostOptions& options, const std::string& title);

/// Runs frames until the window closes, the program ends the director, or options.frameLimit()
/// frames have run. Headless frames step by the director's animation interval; in a window they
/// follow the clock and are paced to that interval. Then writes options.screenshotPath when set.
/// Returns the exit status: 0, or 1 when the screenshot could not be written.
int runHostLoop(const HostOptions& options);

} // namespace stage
