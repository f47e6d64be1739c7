#pragma once
// The options only the game's desktop host takes, beside the framework's own (HostOptions.h).

#include "host/DesktopBridge.h"
#include "host/HumanPlayer.h"
#include "host/Replay.h"
#include "stage/backend/sdl/HostOptions.h"

#include <optional>
#include <string>
#include <vector>

/// The options only the game takes.
struct GameOptions {
    std::optional<int> level;
    std::string autoplay; ///< the unattended player, empty for none
    int soakSeconds = 0;  ///< 0: the soak goes on until the frames run out
    bool simulate = false;
    std::string result;
    std::string record;
    std::string replay;
    std::string script;
    DesktopServices services;
    std::string analytics;
    std::string draws; ///< where the list of random draws goes, empty for none
    HumanTraits human; ///< how --autoplay human plays
};

/// Reads the options only the game takes (what parseHostOptions left); false with a message in
/// error when one is malformed or they contradict each other.
[[nodiscard]] bool parseGameOptions(const std::vector<std::string>& rest, GameOptions& out,
                                    std::string& error);

/// Makes the run start from what replay recorded: its seed, screen, level and phone services, and
/// no more frames than it lasted.
void applyReplay(const Replay& replay, stage::HostOptions& options, GameOptions& game);
