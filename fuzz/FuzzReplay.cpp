// Replay files on any bytes: a replay read whole is refused with a line number, or it writes out
// as a file that reads back the same and starts a run of at most the hour a replay may last.

#include "FuzzFiles.h"
#include "host/GameOptions.h"
#include "host/Replay.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    Replay replay;
    std::string error;
    if (!parseReplay(std::string(reinterpret_cast<const char*>(data), size), replay, error)) {
        if (error.rfind("line ", 0) != 0) {
            std::abort(); // a refusal always names its line
        }
        return 0;
    }
    Replay again;
    if (!parseReplay(formatReplay(replay), again, error) || formatReplay(again) != formatReplay(replay)) {
        std::abort(); // what the recorder writes, the player must read back unchanged
    }
    stage::HostOptions options;
    GameOptions game;
    applyReplay(replay, options, game);
    if (options.frames < 0 || options.frames > kReplayFrameCap) {
        std::abort();
    }
    return 0;
}
