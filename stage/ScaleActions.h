#pragma once
// Scaling a node, to given factors or by factors of its current scale.

#include "stage/Action.h"

namespace stage {

/// Scales the node from its current scale to the given x and y scales.
class ScaleTo : public ActionInterval {
public:
    /// Scales both axes to scale over duration seconds.
    static ScaleTo* create(float duration, float scale);
    /// Scales to scaleX and scaleY over duration seconds.
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    /// Sets the action up; always succeeds.
    bool init(float duration, float scaleX, float scaleY);
    /// A new autoreleased copy, not started.
    [[nodiscard]] ScaleTo* clone() const override;
    /// Takes the node's scales as the start.
    void startWithTarget(Node* target) override;
    /// Sets the scales t of the way from the start to the end.
    void update(float t) override;

protected:
    float endX_ = 1.0f;
    float endY_ = 1.0f;
    float startX_ = 1.0f;
    float startY_ = 1.0f;
};

/// Multiplies the node's scale when the action starts by the given factors, smoothly: a ScaleTo
/// whose end is fixed when it starts.
class ScaleBy : public ScaleTo {
public:
    /// Multiplies both scales by factor over duration seconds.
    static ScaleBy* create(float duration, float factor);
    /// Multiplies the x scale by factorX and the y scale by factorY over duration seconds.
    static ScaleBy* create(float duration, float factorX, float factorY);
    /// Sets the action up; always succeeds.
    bool init(float duration, float factorX, float factorY);
    /// A new autoreleased copy, not started.
    [[nodiscard]] ScaleBy* clone() const override;
    /// Takes the node's scales as the start and the start times the factors as the end.
    void startWithTarget(Node* target) override;

private:
    float factorX_ = 1.0f;
    float factorY_ = 1.0f;
};

} // namespace stage
