// The desktop host's command line on any bytes (arguments apart at each NUL): read into the
// framework's and the game's options, or refused with a message, as main does.

#include "FuzzFiles.h"
#include "host/GameOptions.h"
#include "stage/backend/sdl/HostOptions.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    std::vector<std::string> args;
    std::string arg;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    if (size > 0) {
        args.push_back(arg);
    }
    stage::HostOptions options;
    GameOptions game;
    std::string error;
    if (!stage::parseHostOptions(args, options, error) || !parseGameOptions(options.rest, game, error)) {
        if (error.empty()) {
            std::abort(); // a refusal says why
        }
        return 0;
    }
    if (options.frames < 0 || options.screenSize.width < 1 || options.screenSize.height < 1 ||
        (game.level && *game.level < 1)) {
        std::abort();
    }
    return 0;
}
