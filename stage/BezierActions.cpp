/*
 * Moves a node along a cubic curve: both actions record the node's position when they start, then
 * turn each progress value into an absolute position, BezierBy by adding the curve as an offset
 * and BezierTo by using the start as the curve's first point.
 */
#include "stage/BezierActions.h"

#include "stage/Node.h"

namespace stage {

// The four weights add up to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
Vec2 bezierPoint(const Vec2& start, const BezierPath& path, float t) {
    const float u = 1.0f - t;
    const float w0 = u * u * u;
    const float w1 = 3.0f * u * u * t;
    const float w2 = 3.0f * u * t * t;
    const float w3 = t * t * t;
    return start * w0 + path.controlPoint1 * w1 + path.controlPoint2 * w2 + path.endPosition * w3;
}

BezierBy* BezierBy::create(float duration, const BezierPath& path) {
    return createAutoreleased<BezierBy>(duration, path);
}

bool BezierBy::init(float duration, const BezierPath& path) {
    path_ = path;
    return initWithDuration(duration);
}

BezierBy* BezierBy::clone() const {
    return create(duration_, path_);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierBy::update(float t) {
    // A t above 1 is held at the end point; the polynomial would run past it.
    Vec2 offset = t >= 1.0f ? path_.endPosition : bezierPoint(Vec2{}, path_, t);
    target_->setPosition(start_ + offset);
}

BezierTo* BezierTo::create(float duration, const BezierPath& path) {
    return createAutoreleased<BezierTo>(duration, path);
}

bool BezierTo::init(float duration, const BezierPath& path) {
    path_ = path;
    return initWithDuration(duration);
}

BezierTo* BezierTo::clone() const {
    return create(duration_, path_);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so the curve begins wherever earlier actions left the
    // node.
    start_ = target->getPosition();
}

void BezierTo::update(float t) {
    target_->setPosition(t >= 1.0f ? path_.endPosition : bezierPoint(start_, path_, t));
}

} // namespace stage
