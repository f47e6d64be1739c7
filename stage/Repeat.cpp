/*
 * Plays one inner action repeatedly by calling its startWithTarget(), update() and stop() in turn.
 * Repeat works out the time from its own progress and subtracts the runs already finished, while
 * RepeatForever adds up the step times itself. Both loop within one call, so a long step can
 * finish several runs. After each inner update they look at target_, because the inner action may
 * have stopped the repeat.
 */
#include "stage/Repeat.h"

#include <cassert>

namespace stage {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    assert(action && "Repeat needs an action to repeat");
    if (!action) {
        return false;
    }
    inner_.reset(action);
    times_ = times;
    return initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finishedRuns_ = 0;
    runStarted_ = false;
}

void Repeat::stop() {
    // The inner action is started lazily in update(), so before the first update there is nothing
    // to stop.
    if (runStarted_) {
        inner_->stop();
        runStarted_ = false;
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double time = secondsAt(t);
    const double runDuration = inner_->getDuration();
    // With times_ at 0 the body never runs and the inner action is never started.
    while (finishedRuns_ < times_) {
        if (!runStarted_) {
            inner_->startWithTarget(target_);
            runStarted_ = true;
        }
        // With 2 s runs, time 5 and two runs finished, the third run gets 5 - 4 = 1 s of its 2 s.
        const float progress = progressWithin(time - runDuration * finishedRuns_, runDuration);
        inner_->update(progress);
        if (!target_) {
            return; // the action stopped this repeat
        }
        if (progress < 1.0f) {
            return;
        }
        inner_->stop();
        runStarted_ = false;
        ++finishedRuns_;
    }
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    assert(action && "RepeatForever needs an action to repeat");
    if (!action) {
        return false;
    }
    inner_.reset(action);
    return true;
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Unlike Repeat, the first run starts here at once, which is why stop() needs no flag.
    inner_->startWithTarget(target);
    runElapsed_ = 0.0;
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    const double runDuration = inner_->getDuration();
    runElapsed_ += dt;
    for (;;) {
        const float progress = progressWithin(runElapsed_, runDuration);
        inner_->update(progress);
        if (!target_) {
            return; // the action stopped this repeat
        }
        if (progress < 1.0f) {
            return;
        }
        // The restart comes before the leftover time is applied, so the next run takes its start
        // from the node as this run left it.
        inner_->stop();
        inner_->startWithTarget(target_);
        if (runDuration <= kActionTimeTolerance) {
            runElapsed_ = 0.0; // nothing to carry over, and looping would never end
            return;
        }
        // Keep the exact remainder, even a hair below zero, so that runs stay on the clock.
        runElapsed_ -= runDuration;
    }
}

} // namespace stage
