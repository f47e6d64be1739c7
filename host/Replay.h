#pragma once
// Replay files: everything a run depends on from outside the game, so that it can be played again
// to the same end. A text file, one item a line ("#" starts a comment):
//   quellmoor-replay 1
//   seed 3                                   the run's random seed
//   size 720x1280                            the screen in pixels
//   level 1                                  --level, when the run opened a level directly
//   services video=ready reward=20 fail=0 offers=0 ads=0 icon=0
//   profile 9c1e...                          digest of the profile at the start
//   frame F began|moved|ended|cancelled ID X Y   a finger (window pixels, y up)
//   frame F back|menu|quit|background|foreground
//   frame F answer METHOD 0|1                what the host answered a yes-or-no call
//   frame F purchase PRODUCT_ID 0|1          a completed purchase, and whether it was credited
//   frame F video COINS|fail                 a rewarded video ended
//   end F                                    the frames the run lasted
//   result {...}                             the level's outcome as --result writes it
//   digest profile HEX                       the profile at the end
//   digest board HEX                         the board (or "none") at the end
// Frames count from 0 (the director's frame counter). The last four lines are written when the
// recording stops; a file without them plays to its last item and checks nothing at the end.

#include "host/DesktopBridge.h"
#include "stage/Backend.h"

#include <string>
#include <vector>

/// The longest run a replay may hold: an hour of frames at 60 a second, as long as any unattended
/// run of the host lasts.
constexpr long kReplayFrameCap = 60L * 60 * 60;

/// One recorded item of a run.
struct ReplayEntry {
    enum class Kind { Input, Answer, Purchase, Video };
    unsigned frame = 0;
    Kind kind = Kind::Input;
    stage::InputEvent input; ///< Input
    std::string name;        ///< Answer: the method; Purchase: the product id
    bool yes = false;        ///< Answer: the answer; Purchase: credited
    int coins = 0;           ///< Video: the coins, -1 for a failure
};

/// A whole replay file.
struct Replay {
    long seed = 0;
    stage::Size size{720, 1280};
    int level = 0; ///< 0: the run started at the start screen
    DesktopServices services;
    std::string startProfile; ///< digest
    std::vector<ReplayEntry> entries;
    bool finished = false; ///< the end lines are there
    unsigned endFrame = 0;
    std::string result;
    std::string endProfile;
    std::string endBoard;
};

/// The replay as the text of a file.
std::string formatReplay(const Replay& replay);

/// Reads the text of a replay file; false with "line N: what is wrong" in error (a frame beyond
/// kReplayFrameCap is wrong).
[[nodiscard]] bool parseReplay(const std::string& text, Replay& out, std::string& error);

/// Reads the replay file at path; false with a message naming the file.
[[nodiscard]] bool loadReplay(const std::string& path, Replay& out, std::string& error);

/// Writes replay to path; false (and a log line) when it cannot.
[[nodiscard]] bool saveReplay(const std::string& path, const Replay& replay);
