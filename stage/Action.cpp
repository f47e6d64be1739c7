#include "stage/Action.h"

#include <algorithm>

namespace stage {

namespace {
constexpr float kMinimumDuration = 1.1920929e-07f; // FLT_EPSILON: a zero-length action still ends
}

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::update(float) {}

bool Action::isDone() const { return true; }

bool ActionInterval::initWithDuration(float duration) {
    duration_ = duration > kMinimumDuration ? duration : kMinimumDuration;
    elapsed_ = 0.0f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0f;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    update(std::clamp(elapsed_ / duration_, 0.0f, 1.0f));
}

bool ActionInterval::isDone() const { return elapsed_ >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

} // namespace stage
