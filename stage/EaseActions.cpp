/*
 * Reshapes the linear progress of a wrapped action with sine curves. Start and stop reach both the
 * easing and its inner action, while an update reaches only the inner one, with t first passed
 * through the subclass's ease(). A successful init() must come first, because the later calls use
 * inner_ without checking it.
 */
#include "stage/EaseActions.h"

#include <cassert>
#include <cmath>

namespace stage {
namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPi = 3.14159265358979323846f;

// The curves are only evaluated inside (0, 1): at the ends float cosines are a hair off, and an
// eased action must land exactly where its inner action would.
template <class Curve> float clampedEase(float t, Curve curve) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return curve(t);
}

} // namespace

float sineOut(float t) {
    return clampedEase(t, [](float x) { return std::sin(x * kHalfPi); });
}

bool ActionEase::init(ActionInterval* inner) {
    assert(inner && "an easing needs an action to ease");
    if (!inner) {
        return false;
    }
    inner_.reset(inner);
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // An action such as FadeTo reads its starting value from the node here, so this must precede
    // the first update.
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(ease(t));
}

EaseSineIn* EaseSineIn::create(ActionInterval* inner) {
    return createAutoreleased<EaseSineIn>(inner);
}

float EaseSineIn::ease(float t) const {
    // Halfway, 1 - cos(pi / 4) is about 0.29, so the inner action lags behind the clock.
    return clampedEase(t, [](float x) { return 1.0f - std::cos(x * kHalfPi); });
}

EaseSineIn* EaseSineIn::clone() const {
    // The inner action is cloned too, since a shared one would have its start state overwritten by
    // the other easing.
    return create(getInnerAction()->clone());
}

EaseSineOut* EaseSineOut::create(ActionInterval* inner) {
    return createAutoreleased<EaseSineOut>(inner);
}

float EaseSineOut::ease(float t) const {
    return sineOut(t);
}

EaseSineOut* EaseSineOut::clone() const {
    return create(getInnerAction()->clone());
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* inner) {
    return createAutoreleased<EaseSineInOut>(inner);
}

float EaseSineInOut::ease(float t) const {
    // At t = 0.25 this gives about 0.15, and at 0.5 exactly half.
    return clampedEase(t, [](float x) { return 0.5f * (1.0f - std::cos(x * kPi)); });
}

EaseSineInOut* EaseSineInOut::clone() const {
    return create(getInnerAction()->clone());
}

} // namespace stage
