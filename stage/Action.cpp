/*
 * Turns accumulated frame time into progress and gives actions their default start, stop and
 * completion behaviour. A stepped interval adds dt to its elapsed time, maps that to a fraction of
 * its duration and hands it to update(), while an instant action goes straight to progress 1.
 * Starting an action clears the elapsed time or done flag of its previous run.
 */
#include "stage/Action.h"

#include <limits>

namespace stage {

float progressWithin(double elapsed, double span) {
    // Testing the end first makes a zero span complete at elapsed 0 and keeps the division below
    // from meeting a zero span.
    if (elapsed + kActionTimeTolerance >= span) {
        return 1.0f;
    }
    if (elapsed <= 0.0) {
        return 0.0f;
    }
    return static_cast<float>(elapsed / span);
}

double secondsInto(float t, float duration) {
    return t >= 1.0f ? std::numeric_limits<double>::infinity() : static_cast<double>(t) * duration;
}

float interpolate(float from, float to, float t) {
    // Rounding in the formula could miss the end value slightly, so it is returned directly.
    return t >= 1.0f ? to : from + (to - from) * t;
}

std::vector<FiniteTimeAction*> cloneActions(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (const RefPtr<FiniteTimeAction>& action : actions) {
        copies.push_back(action->clone());
    }
    return copies;
}

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::update(float) {}

bool Action::isDone() const {
    return true;
}

bool ActionInterval::initWithDuration(float duration) {
    // Written so that NaN also lands on zero.
    duration_ = duration > 0.0f ? duration : 0.0f;
    elapsed_ = 0.0;
    return true;
}

double ActionInterval::secondsAt(float t) const {
    return secondsInto(t, duration_);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    update(progressWithin(elapsed_, duration_));
}

bool ActionInterval::isDone() const {
    return elapsed_ + kActionTimeTolerance >= duration_;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

} // namespace stage
