#pragma once
// A player for long unattended runs that look for crashes, leaks and growth. It takes turns: a
// level attempt played to its end by the SmartPlayer, then a romp in which a careless player taps
// anywhere on the screen and on any button a finger could take (so every dialog is opened and
// closed over time), taps with a second finger, presses the back key, sends the game to the
// background and back, and starts store purchases and rewarded videos through the simulated host;
// then it closes what the romp left open and hands over to the SmartPlayer again. Levels the bot
// fails to win are not played forever: after a few attempts the next level is opened, so every
// level of the game comes round. The random choices come from the seed, so a run of so many
// frames plays the same way every time.
//
// It counts the attempts and how they ended, the frames, the error and warning lines of the log,
// the attempts that stalled, the buttons it tapped, and the memory (resident, and the heap's blocks
// in use) at the start, after the first attempt (once the level's pictures are loaded), after the
// last attempt at that level and at the end.

#include "PlayerSteps.h"
#include "SmartPlayer.h"

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

class DesktopBridge;

/// What a soak saw.
struct SoakReport {
    int attempts = 0;     ///< level attempts that reached their result
    int won = 0;          ///< of those, won
    int stalls = 0;       ///< attempts given up because no result came in time
    unsigned frames = 0;  ///< frames run
    int errorLines = 0;   ///< error lines of the log
    int warningLines = 0; ///< warning lines of the log
    long rssStartKb = 0;  ///< resident memory when the soak started
    long rssFirstKb = 0;  ///< after the first attempt (0 until then)
    long rssEndKb = 0;    ///< when the report was taken
    long heapFirstKb = 0; ///< the heap's blocks in use after the first attempt
    long heapEndKb = 0;   ///< and when the report was taken
    /// After the last attempt at the first attempt's level: what the level holds at its end was
    /// held after the first attempt too, so the change from the first figures is growth alone.
    long rssLastKb = 0;
    long heapLastKb = 0;
    std::map<int, int> levels;          ///< attempts per level
    std::map<std::string, int> actions; ///< the romp's actions, by kind
    std::set<std::string> buttons;      ///< the names of the buttons the romp tapped
};

/// The report as one line of JSON.
std::string soakReportJson(const SoakReport& report);

/// The resident memory of this process in KiB, or 0 when the system does not say.
long residentKb();
/// The heap's blocks in use in KiB: what the program holds, without the allocator's reserves.
long heapKb();

/// Soaks the game from the running scene on; acts every frame.
class SoakPlayer {
public:
    /// Starts on the next frame; bridge is the simulated host the purchases and videos go through,
    /// seed picks the romp's choices. With wallSeconds above 0 the director is ended once that much
    /// real time has passed.
    SoakPlayer(DesktopBridge& bridge, unsigned seed, double wallSeconds);
    ~SoakPlayer();
    SoakPlayer(const SoakPlayer&) = delete;
    SoakPlayer& operator=(const SoakPlayer&) = delete;

    /// The figures so far (the memory and frames read now).
    SoakReport report();

private:
    enum class Phase { Level, Romp, Tidy };

    void act();
    void watchLevel();
    void romp();
    void tidy();
    void countAttemptHere();
    std::string describe() const; // what the running scene shows, for the log
    void startRomp();
    void startLevel();
    // Opens level through the loading scene, unlocked if it was not, as the game opens one again.
    void openLevel(int level);
    void countAction(const char* kind) { ++report_.actions[kind]; }
    int roll(int low, int high);

    DesktopBridge& bridge_;
    std::mt19937 random_;
    double wallSeconds_;
    std::chrono::steady_clock::time_point started_;
    Phase phase_ = Phase::Tidy;
    int phaseFrames_ = 0;
    int phaseLength_ = 0;
    int nextAction_ = 0;
    const void* lastResult_ = nullptr; // the result dialog last counted
    int level_ = 0;                    // the level the attempt plays
    int firstLevel_ = 0;               // the level of the first attempt
    int attemptsHere_ = 0;             // attempts in a row at level_
    int tutorialFrames_ = 0;           // frames a tutorial page has stood over the level
    int shotsLeft_ = -1;               // the level's shots left when last looked at
    int awayFrames_ = 0;               // frames of an attempt with no level on the screen
    int idleFrames_ = 0;               // frames in play since they last changed
    std::unique_ptr<SmartPlayer> bot_;
    PlayerFinger finger_;
    SoakReport report_;
};
