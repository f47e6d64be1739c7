// quellmoor: the game on a desktop, in a window or headless. Run with --help for the options.

#include "AutoPlayer.h"
#include "app/AppDelegate.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/backend/sdl/HostLoop.h"
#include "stage/backend/sdl/HostOptions.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "  --level N           open level N directly (1 by default)\n"
                               "  --autoplay          shoot at random points of the field every 1.5 s\n";

constexpr float kAutoPlayInterval = 1.5f;
constexpr float kAutoPlayFirstShot = 3.0f;             // after the intro scroll
constexpr stage::Rect kAutoPlayAim{60, 620, 600, 480}; // design units: the field above the launcher

// The options only the game takes.
struct GameOptions {
    int level = 1;
    bool autoplay = false;
};

// Reads the options only the game takes; false with a message when one is malformed.
bool parseGameOptions(const std::vector<std::string>& rest, GameOptions& out, std::string& error) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        std::string value;
        if (arg == "--autoplay") {
            out.autoplay = true;
            continue;
        }
        if (arg == "--level" && i + 1 < rest.size()) {
            value = rest[++i];
        } else if (arg.rfind("--level=", 0) == 0) {
            value = arg.substr(8);
        } else {
            error = "unknown option " + arg;
            return false;
        }
        char* end = nullptr;
        long parsed = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || parsed < 1 || parsed > 9999) {
            error = "--level needs a level number, got '" + value + "'";
            return false;
        }
        out.level = static_cast<int>(parsed);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    stage::HostOptions options;
    std::string error;
    GameOptions game;
    if (!stage::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc), options, error) ||
        !parseGameOptions(options.rest, game, error)) {
        std::fprintf(stderr, "quellmoor: %s\n%s%s", error.c_str(), stage::hostOptionsUsage().c_str(), kUsage);
        return 2;
    }
    if (options.help) {
        std::printf("usage: quellmoor [options]\n%s%s", stage::hostOptionsUsage().c_str(), kUsage);
        return 0;
    }
    long seed = stage::seedRandomNumbers(options);
    STAGE_LOG_INFO("host", "random seed %ld", seed);

    stage::applyFolderOptions(options, "../Resources");
    if (!stage::installSdlBackend(options, "Quellmoor")) {
        return 1;
    }
    int status = 0;
    {
        AppDelegate app;
        UserData::sharedUserData()->setCurrentLevel(game.level);
        app.applicationDidFinishLaunching();
        std::unique_ptr<AutoPlayer> player;
        if (game.autoplay) {
            player = std::make_unique<AutoPlayer>(kAutoPlayInterval, kAutoPlayFirstShot, kAutoPlayAim);
        }
        status = stage::runHostLoop(options);
        // The scenes go before the process-wide objects they use.
        stage::Director::getInstance().reset();
    }
    return status;
}
