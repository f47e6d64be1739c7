#pragma once
// The simulation mode of the desktop host: the game's frames at the fixed time step with nothing
// drawn and no sound device, on the null backend with its recording off. Input, timers, actions,
// armature animations (and their events), physics and notifications run exactly as in play. A
// LevelEndWatch reads the level controller and its result dialog every frame and ends the run once
// the level's end is decided, so that unattended players (the bots, the level checks, replays)
// learn how a level went without looking at pixels.

#include "stage/Geometry.h"

#include <functional>
#include <string>

class GameBubbleshooterLayer;
/// How a level attempt ended, as the --result file reports it.
struct LevelOutcome {
    int level = 0;      ///< the level played
    long seed = 0;      ///< the run's random seed
    bool ended = false; ///< the result dialog was shown (false: the run stopped before)
    bool won = false;   ///< the won result was shown
    int stars = 0;      ///< stars earned (0 unless won)
    int score = 0;      ///< the attempt's score
    int shots = 0;      ///< the shots the level file gives
    int shotsLeft =
        0; ///< shots unused when the level was won (before the leftovers' bonus), or left at the end
    unsigned frames = 0; ///< frames run
};

/// The outcome as one line of JSON: {"level":N,"seed":S,"won":..,"ended":..,"stars":..,...}.
std::string outcomeJson(const LevelOutcome& outcome);

/// Writes outcomeJson(outcome) and a newline to path; false (and a log line) when it cannot.
[[nodiscard]] bool writeOutcome(const std::string& path, const LevelOutcome& outcome);

/// Watches every frame for the end of the running level attempt.
class LevelEndWatch {
public:
    /// Called once, in the frame the result dialog was first seen.
    using OnEnd = std::function<void(const LevelOutcome&)>;

    /// Watches from the next frame on (on the director's scheduler); seed goes into the outcome.
    LevelEndWatch(long seed, OnEnd onEnd);
    ~LevelEndWatch();
    LevelEndWatch(const LevelEndWatch&) = delete;
    LevelEndWatch& operator=(const LevelEndWatch&) = delete;

    /// The outcome so far: final once ended, else the running attempt's figures.
    const LevelOutcome& outcome() const { return outcome_; }
    /// Looks at the running scene; the scheduler calls it every frame.
    void check();

private:
    LevelOutcome outcome_;
    OnEnd onEnd_;
    const GameBubbleshooterLayer* attempt_ = nullptr; // the controller last seen
    int shotsAtWin_ = -1;
};

/// Installs in the director a null backend of screen pixels that keeps no records, turns drawing
/// off and sets the fixed time step to the animation interval; the clock game code reads
/// (stage::currentClock) then tells the frames run times that step.
void installSimulationBackend(stage::Size screen);

/// Runs frames until the director is ended or limit frames have run (0: no limit).
void runSimulation(int limit);
