#pragma once
// The command-line options every program of ours takes (the example and the game's desktop host):
//   --headless          draw off-screen: no window, no display, no sound device
//   --size WxH          the screen to emulate, in pixels (720x1280 by default)
//   --frames N          stop after N frames (a window runs until closed; headless runs 60)
//   --screenshot PATH   write the last frame as a PNG
//   --seed N            seed srand48 with N (otherwise with the time)
//   --resources DIR     the resource folder (the program's own by default)
//   --user-data DIR     the folder for settings (the framework's default otherwise)
//   --renderer KIND     auto, software, gl or gpu: what draws (auto by default)
//   --help              print the options
// Values may also be written --name=value. Anything else is left to the program.

#include "stage/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace stage {

/// What draws the frames.
enum class RendererChoice {
    Auto,     ///< in a window the GL renderer on a real GPU, SDL's software renderer where the GPU would
              ///< be emulated or GL fails; headless the software renderer
    Software, ///< SDL's software renderer
    Gl,       ///< our OpenGL ES 2 renderer: an SDL window's GL context, or headless an EGL pbuffer
    Gpu       ///< SDL's accelerated renderer in a window, whatever stands behind it (software where
              ///< there is none); headless the software renderer
};

/// What the command line asked for.
struct HostOptions {
    bool headless = false;
    Size screenSize{720, 1280};
    /// 0: until the window is closed (headless runs use kDefaultHeadlessFrames).
    int frames = 0;
    std::string screenshotPath;
    std::optional<long> seed;
    std::string resourceDir;
    std::string userDataDir;
    RendererChoice renderer = RendererChoice::Auto;
    bool help = false;
    /// Arguments these options do not know, in their order, for the program to read.
    std::vector<std::string> rest;

    /// How many frames a headless run draws when --frames does not say.
    static constexpr int kDefaultHeadlessFrames = 60;
    /// The number of frames to run (0: until the window is closed).
    int frameLimit() const { return frames > 0 ? frames : headless ? kDefaultHeadlessFrames : 0; }
};

/// Reads args (without the program name) into out; false with a message in error when a value is
/// missing or malformed.
[[nodiscard]] bool parseHostOptions(const std::vector<std::string>& args, HostOptions& out,
                                    std::string& error);

/// The option lines for --help.
std::string hostOptionsUsage();

/// Points the file finder at the --resources folder (or, without one, at the first of
/// resourcesBesideProgram, paths relative to the program's own folder, that is a folder: the build's
/// and the installed layout's) and the settings at --user-data when given. False, with a message
/// naming the folder in error and nothing changed, when --resources is no folder.
[[nodiscard]] bool applyFolderOptions(const HostOptions& options,
                                      const std::vector<std::string>& resourcesBesideProgram,
                                      std::string& error);

/// Seeds srand48 with the --seed value, or with the time when none was given; returns the seed so
/// that a run can be repeated.
long seedRandomNumbers(const HostOptions& options);

} // namespace stage
