/*
 * Turns a node by working out its rotation afresh from the start angle captured in
 * startWithTarget(), so rounding does not build up from one update to the next.
 */
#include "stage/RotateActions.h"

#include "stage/Node.h"

#include <cmath>

namespace stage {

RotateTo* RotateTo::create(float duration, float angle) {
    return createAutoreleased<RotateTo>(duration, angle);
}

bool RotateTo::init(float duration, float angle) {
    end_ = angle;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The remainder keeps the sign of the rotation: 810 becomes 90, while -30 stays -30.
    start_ = std::fmod(target->getRotation(), 360.0f);
}

void RotateTo::update(float t) {
    target_->setRotation(interpolate(start_, end_, t));
}

RotateBy* RotateBy::create(float duration, float angle) {
    return createAutoreleased<RotateBy>(duration, angle);
}

bool RotateBy::init(float duration, float angle) {
    angle_ = angle;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const {
    return create(duration_, angle_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The sum is not wrapped: a start of 350 with an angle of 20 ends at 370.
    target_->setRotation(start_ + angle_ * t);
}

} // namespace stage
