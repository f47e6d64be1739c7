/*
 * Reads the game's own command-line options and lays a replay's settings over them.
 * parseGameOptions walks the arguments once, trying the known options in turn, while optionValue
 * moves the index on when a value stands in the next argument. The first bad option ends the walk
 * with a message, and out keeps what was stored before it. applyReplay overwrites the seed, screen
 * size, level and services, so it must run after parsing for the recorded values to win.
 */
#include "host/GameOptions.h"

#include "host/DecimalNumber.h"
#include "host/WholeNumber.h"

#include <algorithm>
#include <climits>

namespace {

// The unattended players --autoplay can name.
constexpr const char* kPlayers[] = {"random", "smart", "human", "soak"};

// The value of option name at rest[i] (--name VALUE or --name=VALUE); false when arg is not it.
bool optionValue(const std::vector<std::string>& rest, std::size_t& i, const std::string& name,
                 std::string& value) {
    const std::string& arg = rest[i];
    // A name that comes last has no value to take; it is no match here and ends up reported as an
    // unknown option.
    if (arg == name && i + 1 < rest.size()) {
        value = rest[++i];
        return true;
    }
    // The equals sign is part of the match, so --video does not claim --video-reward=5.
    if (arg.rfind(name + "=", 0) == 0) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}

} // namespace

bool parseGameOptions(const std::vector<std::string>& rest, GameOptions& out, std::string& error) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        std::string value;
        if (arg == "--autoplay" || arg.rfind("--autoplay=", 0) == 0) {
            // A player's name may follow; plain --autoplay is the random player.
            const bool inlineName = arg != "--autoplay";
            // Only a word that does not start with two dashes is taken as the name: "--autoplay
            // smart" uses both arguments, "--autoplay --offers" leaves the second for the next
            // round.
            const bool nextNamed = !inlineName && i + 1 < rest.size() && rest[i + 1].rfind("--", 0) != 0;
            // 11 is the length of "--autoplay=".
            out.autoplay = inlineName ? arg.substr(11) : nextNamed ? rest[++i] : kPlayers[0];
            bool known = false;
            for (const char* player : kPlayers) {
                known = known || out.autoplay == player;
            }
            if (!known) {
                error = "--autoplay takes random, smart, human or soak, got '" + out.autoplay + "'";
                return false;
            }
            continue;
        }
        bool* flag = arg == "--simulate"     ? &out.simulate
                     : arg == "--video-fail" ? &out.services.videoFails
                     : arg == "--offers"     ? &out.services.offers
                     : arg == "--native-ads" ? &out.services.nativeAds
                     : arg == "--icon"       ? &out.services.icon
                                             : nullptr;
        if (flag) {
            *flag = true;
            continue;
        }
        if (optionValue(rest, i, "--video", value)) {
            if (value != "ready" && value != "none") {
                error = "--video takes ready or none, got '" + value + "'";
                return false;
            }
            out.services.videoReady = value == "ready";
            continue;
        }
        if (optionValue(rest, i, "--video-reward", value)) {
            if (!parseWholeNumber(value, 0, 1000000, out.services.videoReward)) {
                error = "--video-reward needs a number of coins from 0 to 1000000, got '" + value + "'";
                return false;
            }
            continue;
        }
        if (optionValue(rest, i, "--soak-seconds", value)) {
            if (!parseWholeNumber(value, 1, INT_MAX, out.soakSeconds)) {
                error = "--soak-seconds needs a number of seconds, got '" + value + "'";
                return false;
            }
            continue;
        }
        if (optionValue(rest, i, "--aim-error", value)) {
            if (!parseDecimalNumber(value, 0.0, 45.0, out.human.aimErrorDegrees)) {
                error = "--aim-error needs degrees from 0 to 45, got '" + value + "'";
                return false;
            }
            continue;
        }
        if (optionValue(rest, i, "--temperature", value)) {
            if (!parseDecimalNumber(value, 0.0, 1000.0, out.human.temperature)) {
                error = "--temperature needs a number from 0 to 1000, got '" + value + "'";
                return false;
            }
            continue;
        }
        if (optionValue(rest, i, "--analytics", value)) {
            if (value.empty()) {
                error = "--analytics needs a file";
                return false;
            }
            out.analytics = value;
            continue;
        }
        std::string* file = nullptr;
        if (optionValue(rest, i, "--result", value)) {
            file = &out.result;
        } else if (optionValue(rest, i, "--record", value)) {
            file = &out.record;
        } else if (optionValue(rest, i, "--replay", value)) {
            file = &out.replay;
        } else if (optionValue(rest, i, "--draws", value)) {
            file = &out.draws;
        }
        if (file) {
            if (value.empty()) {
                // arg still refers to the argument that named the option, even when the value came
                // from the next one; cutting at the equals sign leaves the bare name in both
                // forms.
                error = arg.substr(0, arg.find('=')) + " needs a file";
                return false;
            }
            *file = value;
            continue;
        }
        if (optionValue(rest, i, "--script", value)) {
            if (value.empty()) {
                error = "--script needs a file";
                return false;
            }
            out.script = value;
            continue;
        }
        // The last option tried, so whatever does not match here is unknown.
        if (!optionValue(rest, i, "--level", value)) {
            error = "unknown option " + arg;
            return false;
        }
        int level = 0;
        if (!parseWholeNumber(value, 1, 9999, level)) {
            error = "--level needs a level number, got '" + value + "'";
            return false;
        }
        out.level = level;
    }
    // Checked after the walk, so the order in which the options were given does not matter.
    if (!out.replay.empty() && (!out.autoplay.empty() || !out.script.empty() || !out.record.empty())) {
        error = "--replay plays the recorded input: it takes no --autoplay, --script or --record";
        return false;
    }
    return true;
}

void applyReplay(const Replay& replay, stage::HostOptions& options, GameOptions& game) {
    options.seed = replay.seed;
    options.screenSize = replay.size;
    // A recorded level of 0 or less clears a level given on the command line.
    game.level = replay.level > 0 ? std::optional<int>(replay.level) : std::nullopt;
    game.services = replay.services;
    // An unfinished recording runs one frame past its last entry: an entry at frame 120 gives 121
    // frames. With no entries it gives 0.
    const unsigned last = replay.entries.empty() ? 0 : replay.entries.back().frame + 1;
    const unsigned frames = replay.finished ? replay.endFrame : last;
    // A frame count of 0 takes the replay's length, and a shorter limit stays: for a replay of 300
    // frames, 0 and 500 both become 300 and 100 is kept. The cap at INT_MAX keeps the cast from
    // overflowing.
    if (options.frames == 0 || static_cast<unsigned>(options.frames) > frames) {
        options.frames = static_cast<int>(std::min<unsigned>(frames, INT_MAX));
    }
}
