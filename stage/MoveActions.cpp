/*
 * Both moves record the node's position in startWithTarget and set an absolute position from it on
 * each update, so startWithTarget must run first.
 */
#include "stage/MoveActions.h"

#include "stage/Node.h"

namespace stage {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Computed from the start rather than added up, so uneven steps build up no error: from (10,
    // 20) with delta (100, 0), t = 0.25 gives (35, 20).
    target_->setPosition(start_ + delta_ * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    // Each update overwrites the position, so a change made to it elsewhere during the move is
    // lost.
    target_->setPosition(interpolate(start_.x, end_.x, t), interpolate(start_.y, end_.y, t));
}

} // namespace stage
