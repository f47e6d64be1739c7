/*
 * Scales a node between a start captured in startWithTarget() and an end held in endX_ and endY_.
 * ScaleBy reuses the update() of ScaleTo and only changes how the end is found.
 */
#include "stage/ScaleActions.h"

#include "stage/Node.h"

namespace stage {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    target_->setScaleX(interpolate(startX_, endX_, t));
    target_->setScaleY(interpolate(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    return initWithDuration(duration);
}

ScaleBy* ScaleBy::clone() const {
    // Passes on the factors and not endX_ and endY_, which depend on the node's scale at the last
    // start.
    return create(duration_, factorX_, factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    // This must come first, because it reads the start scales that the ends are computed from.
    ScaleTo::startWithTarget(target);
    // A start of 2 with factor 1.5 ends at 3; started again from there, it ends at 4.5.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

} // namespace stage
