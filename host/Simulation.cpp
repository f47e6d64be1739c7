/*
 * Runs the game without a screen and turns a level attempt into one JSON line. The backend setup
 * comes before the frames: it fixes the time step from which both the director and the sound clock
 * take their time. While the frames run, the watch is called by the director's scheduler,
 * refreshes its outcome from the level controller and freezes it, all but the frame count, once
 * the result dialog appears. The callback then receives that outcome.
 */
#include "host/Simulation.h"

#include "data/GlobalData.h"
#include "data/LevelData.h"
#include "level/GameBubbleshooterLayer.h"
#include "profile/UserData.h"
#include "stage/Clock.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Node.h"
#include "stage/Scene.h"
#include "stage/Scheduler.h"
#include "stage/backend/null/NullBackend.h"
#include "ui/GameBubbleResult.h"
#include "ui/OfferTargets.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
constexpr const char* kWatchKey = "level-end-watch";

// Game time for the sounds' throttling. By the wall clock a simulated minute passes in a few
// milliseconds, so the pops queued for one release per 69 ms piled up over a long run and effects
// were dropped as repeats that are far apart in play.
class FrameClock final : public stage::Clock {
public:
    // Multiplies the whole frame count anew instead of adding up steps, so rounding does not build
    // up: 90 frames at 1/60 s give 1500 ms.
    std::int64_t nowMilliseconds() const override {
        const stage::Director& director = stage::Director::getInstance();
        return std::llround(static_cast<double>(director.getTotalFrames()) *
                            static_cast<double>(director.getFixedTimeStep()) * 1000.0);
    }
};
} // namespace

std::string outcomeJson(const LevelOutcome& o) {
    // The fixed text and the widest numbers stay under 200 characters; recount when adding a
    // field, since snprintf would cut the line short and leave broken JSON.
    char text[256];
    std::snprintf(text, sizeof text,
                  "{\"level\":%d,\"seed\":%ld,\"won\":%s,\"ended\":%s,\"stars\":%d,\"score\":%d,"
                  "\"shots\":%d,\"shotsLeft\":%d,\"frames\":%u}",
                  o.level, o.seed, o.won ? "true" : "false", o.ended ? "true" : "false", o.stars, o.score,
                  o.shots, o.shotsLeft, o.frames);
    return text;
}

bool writeOutcome(const std::string& path, const LevelOutcome& outcome) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        STAGE_LOG_ERROR("host", "%s: the result cannot be written: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const std::string line = outcomeJson(outcome) + "\n";
    const bool written = std::fputs(line.c_str(), file) >= 0;
    // Closing comes first in the test so that the file is closed even after a failed write;
    // buffered text may also fail only here, on a full disk for instance.
    if (std::fclose(file) != 0 || !written) {
        STAGE_LOG_ERROR("host", "%s: the result could not be written completely", path.c_str());
        return false;
    }
    return true;
}

LevelEndWatch::LevelEndWatch(long seed, OnEnd onEnd) : onEnd_(std::move(onEnd)) {
    outcome_.seed = seed;
    // Read already here, so that a run that stops before any level appears still names one.
    outcome_.level = UserData::sharedUserData()->getCurrentLevel();
    stage::Director::getInstance().getScheduler().schedule([this](float) { check(); }, this, kWatchKey, 0.0f,
                                                           stage::kRepeatForever, 0.0f, false);
}

LevelEndWatch::~LevelEndWatch() {
    stage::Director::getInstance().getScheduler().unscheduleAll(this);
}

void LevelEndWatch::check() {
    stage::Director& director = stage::Director::getInstance();
    // Set before the early return, so the count goes on after the other figures are final.
    outcome_.frames = director.getTotalFrames();
    if (outcome_.ended) {
        return;
    }
    GameBubbleshooterLayer* level = runningLevelController();
    if (!level) {
        return;
    }
    if (level != attempt_) {
        // A new attempt (the first, or a replay the player chose before the watch saw a result).
        attempt_ = level;
        shotsAtWin_ = -1;
        outcome_.level = UserData::sharedUserData()->getCurrentLevel();
        outcome_.shots = LevelData::getInstance()->getBallNumber();
    }
    // Once the goal is reached the leftover shots are fired off for points: the unused ones are
    // counted before that.
    if (shotsAtWin_ < 0 &&
        (level->getPhase() == LevelPhase::Completing || level->getPhase() == LevelPhase::Over)) {
        // Taken once per attempt: with 7 shots left when the phase changes, later frames may count
        // down to 0, yet a win still reports 7.
        shotsAtWin_ = level->getBallNumber();
    }
    outcome_.score = level->getScore();
    outcome_.shotsLeft = level->getBallNumber();
    stage::Node* node = level->getChildByTag(kResultDialogTag);
    if (!node && director.getRunningScene()) {
        node = director.getRunningScene()->getChildByTag(kResultDialogTag);
    }
    // A missing dialog and another kind of node under the same tag both give null here, and the
    // watch goes on.
    auto* result = dynamic_cast<GameBubbleResult*>(node);
    if (!result) {
        return;
    }
    const GainedScoreAndStars gained = GlobalData::sharedGlobalData()->getCurrentGainScoreandStar();
    // Set before the callback runs, so a further check cannot report the same end twice.
    outcome_.ended = true;
    outcome_.won = result->getIsWon();
    outcome_.stars = outcome_.won ? gained.stars : 0;
    outcome_.score = gained.score;
    if (outcome_.won && shotsAtWin_ >= 0) {
        outcome_.shotsLeft = shotsAtWin_;
    }
    if (onEnd_) {
        onEnd_(outcome_);
    }
}

void installSimulationBackend(stage::Size screen) {
    auto backend = std::make_unique<stage::NullBackend>(screen);
    backend->setRecording(false);
    stage::Director& director = stage::Director::getInstance();
    director.setBackend(std::move(backend));
    director.setDrawingEnabled(false);
    director.setFixedTimeStep(static_cast<float>(director.getAnimationInterval()));
    // Static because the clock is used through this pointer long after the function returns.
    static FrameClock clock;
    stage::setCurrentClock(&clock);
}

void runSimulation(int limit) {
    stage::Director& director = stage::Director::getInstance();
    // A quit requested beforehand runs no frame at all, and neither does a negative limit.
    for (int frame = 0; (limit == 0 || frame < limit) && !director.isQuitRequested(); ++frame) {
        director.mainLoop();
    }
}
