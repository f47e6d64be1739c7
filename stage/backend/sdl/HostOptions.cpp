/*
 * Turns command-line words into HostOptions and then applies some of them to the process.
 * parseHostOptions goes first and only fills the struct, stopping at the first bad value with a
 * message in error. applyFolderOptions then checks the folders and hands them to FileUtils, and
 * seedRandomNumbers seeds the C library's generator; both read the filled struct. The small
 * readers at the top accept a number or size only when the whole text fits, and leave their output
 * alone otherwise.
 */
#include "stage/backend/sdl/HostOptions.h"

#include "stage/FileUtils.h"

#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace stage {

namespace {

bool readLong(const std::string& text, long& out) {
    // strtol reads an empty text as 0 and stops at its end, which would pass the check below.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtol reports overflow only through errno and never clears it.
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    // Text left after the digits fails the whole number: "60fps" stops at the f.
    if (errno != 0 || *end != '\0') {
        return false;
    }
    out = value;
    return true;
}

bool readCount(const std::string& text, int& out) {
    long value = 0;
    // Where long is wider than int, a larger number would change in the cast.
    if (!readLong(text, value) || value < 0 || value > INT_MAX) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// Splits at the first x: "1080x1920" gives 1080 and 1920. "720x" fails on its empty height, and
// "1x2x3" because "2x3" is no number.
bool readSize(const std::string& text, Size& out) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    long width = 0;
    long height = 0;
    if (!readLong(text.substr(0, x), width) || !readLong(text.substr(x + 1), height)) {
        return false;
    }
    constexpr long kLargest = 8192;
    if (width < 1 || height < 1 || width > kLargest || height > kLargest) {
        return false;
    }
    out = Size{static_cast<float>(width), static_cast<float>(height)};
    return true;
}

} // namespace

// Options read before a bad one stay set in out when this returns false. A repeated option
// overwrites its earlier value.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only words starting with -- are split, and at the first = sign, so
        // "--screenshot=a=b.png" gives the path "a=b.png".
        if (std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // Takes the text after the = sign if there was one, even when empty, and otherwise the
        // next argument, whatever it looks like: "--seed -5" reads -5.
        auto value = [&](std::string& text) {
            if (inlineValue) {
                text = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            // Moves the loop's own index, so that the value is not read again as an option.
            text = args[++i];
            return true;
        };
        // A switch refuses an inline value: "--headless=1" is an error, not a yes.
        auto flag = [&](bool& target) {
            if (inlineValue) {
                error = name + " takes no value";
                return false;
            }
            target = true;
            return true;
        };
        std::string text;
        if (name == "--headless") {
            if (!flag(out.headless)) {
                return false;
            }
        } else if (name == "--help" || name == "-h") {
            if (!flag(out.help)) {
                return false;
            }
        } else if (name == "--size") {
            if (!value(text)) {
                return false;
            }
            if (!readSize(text, out.screenSize)) {
                error =
                    "--size " + text + ": expected WIDTHxHEIGHT in pixels, 1 to 8192 each, e.g. 1080x1920";
                return false;
            }
        } else if (name == "--frames") {
            if (!value(text)) {
                return false;
            }
            if (!readCount(text, out.frames)) {
                error = "--frames " + text + ": expected a number of frames (0 or more)";
                return false;
            }
        } else if (name == "--seed") {
            if (!value(text)) {
                return false;
            }
            // Negative seeds are allowed, so this uses readLong rather than readCount.
            long seed = 0;
            if (!readLong(text, seed)) {
                error = "--seed " + text + ": expected a whole number";
                return false;
            }
            out.seed = seed;
        } else if (name == "--renderer") {
            if (!value(text)) {
                return false;
            }
            if (text == "auto" || text == "software" || text == "gl" || text == "gpu") {
                out.renderer = text == "auto"       ? RendererChoice::Auto
                               : text == "software" ? RendererChoice::Software
                               : text == "gl"       ? RendererChoice::Gl
                                                    : RendererChoice::Gpu;
            } else {
                error = "--renderer " + text + ": expected auto, software, gl or gpu";
                return false;
            }
        } else if (name == "--screenshot" || name == "--resources" || name == "--user-data") {
            if (!value(text)) {
                return false;
            }
            // An empty path stands for an option not given wherever these fields are read, so
            // "--resources=" would be ignored silently.
            if (text.empty()) {
                error = name + " needs a path";
                return false;
            }
            std::string& target = name == "--screenshot"  ? out.screenshotPath
                                  : name == "--resources" ? out.resourceDir
                                                          : out.userDataDir;
            target = text;
        } else {
            // The argument is kept as it was typed, not as the split name, so "--level=3" reaches
            // the program whole. A value in the next argument lands here too, on its own turn.
            out.rest.push_back(args[i]);
        }
    }
    return true;
}

std::string hostOptionsUsage() {
    return "  --headless          draw off-screen: no window, no display, no sound device\n"
           "  --size WxH          the screen to emulate, in pixels (default 720x1280)\n"
           "  --frames N          stop after N frames (default: until the window closes; 60 headless)\n"
           "  --screenshot PATH   write the last frame as a PNG\n"
           "  --seed N            seed the random numbers (default: the time)\n"
           "  --resources DIR     the resource folder\n"
           "  --user-data DIR     the folder for settings\n"
           "  --renderer KIND     what draws: auto (in a window the GL renderer on a GPU, SDL's software\n"
           "                      renderer where the GPU would be emulated; headless the software one),\n"
           "                      software, gl (OpenGL ES 2; headless on an EGL pbuffer) or gpu (SDL's\n"
           "                      accelerated renderer, in a window) (default auto)\n"
           "  --help              this text\n";
}

bool applyFolderOptions(const HostOptions& options, const std::vector<std::string>& resourcesBesideProgram,
                        std::string& error) {
    assert(!resourcesBesideProgram.empty());
    std::string resources = options.resourceDir;
    if (!resources.empty()) {
        // A mistyped folder would otherwise start a game without a single picture or level.
        std::error_code why;
        // The error_code overload does not throw; a path that cannot be examined gives a status
        // that is not a directory, and the message below tells the cases apart.
        const std::filesystem::file_status status = std::filesystem::status(resources, why);
        if (!std::filesystem::is_directory(status)) {
            error = "--resources " + resources + ": " +
                    (std::filesystem::exists(status)                      ? "not a folder"
                     : why && why != std::errc::no_such_file_or_directory ? why.message()
                                                                          : "no such folder");
            return false;
        }
    } else {
        // Candidates are taken relative to the program's own folder, so the working directory does
        // not matter: for /opt/game/bin/run, "../data" becomes /opt/game/data. Where /proc gives
        // no answer they are relative to the working directory instead.
        std::error_code unknown;
        std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
        // Stays in force, as given, when none of the candidates is a folder.
        resources = resourcesBesideProgram.front();
        for (const std::string& candidate : resourcesBesideProgram) {
            const std::filesystem::path folder =
                unknown ? std::filesystem::path(candidate) : program.parent_path() / candidate;
            // A candidate that cannot be examined counts as no folder, and the next is tried.
            std::error_code unreadable;
            if (std::filesystem::is_directory(folder, unreadable)) {
                resources = folder.lexically_normal().string();
                break;
            }
        }
    }
    if (!options.userDataDir.empty()) {
        // A file in the folder's place would have every save fail; a missing folder is made.
        std::error_code why;
        const std::filesystem::file_status status = std::filesystem::status(options.userDataDir, why);
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
            error = "--user-data " + options.userDataDir + ": not a folder (a file is in its place)";
            return false;
        }
    }
    // Reached only after both folders pass, so a refused option leaves FileUtils unchanged.
    FileUtils& files = FileUtils::getInstance();
    files.setSearchPaths({resources});
    if (!options.userDataDir.empty()) {
        files.setWritablePath(options.userDataDir);
    }
    return true;
}

// Returns the seed used, also when it came from the clock; given back as --seed it starts the same
// sequence. srand48 feeds drand48 and its family, not rand().
long seedRandomNumbers(const HostOptions& options) {
    // Tests whether a seed was given, not its value, so "--seed 0" counts.
    long seed = options.seed ? *options.seed : static_cast<long>(std::time(nullptr));
    srand48(seed);
    return seed;
}

} // namespace stage
