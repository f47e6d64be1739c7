#pragma once
// Turning a node; angles in degrees, clockwise positive.

#include "stage/Action.h"

namespace stage {

/// Turns the node steadily from its current angle to an absolute angle. It does not take the
/// shortest way round: from 270 to 360 it turns +90, from 350 to 0 it turns -350. Whole turns in
/// the start angle are dropped first (360 starts as 0, -450 as -90; the picture is the same), so a
/// repeated chain of RotateTo 90, 180, 270, 360 keeps turning evenly in one direction.
class RotateTo : public ActionInterval {
public:
    /// Turns to angle degrees over duration seconds.
    static RotateTo* create(float duration, float angle);
    /// Sets the action up; always succeeds.
    bool init(float duration, float angle);
    /// A new autoreleased copy, not started.
    [[nodiscard]] RotateTo* clone() const override;
    /// Takes the node's rotation, less whole turns, as the start.
    void startWithTarget(Node* target) override;
    /// Sets the rotation t of the way from the start to the end angle.
    void update(float t) override;

private:
    float end_ = 0.0f;
    float start_ = 0.0f;
};

/// Turns the node by an angle from where it is when the action starts.
class RotateBy : public ActionInterval {
public:
    /// Turns by angle degrees over duration seconds.
    static RotateBy* create(float duration, float angle);
    /// Sets the action up; always succeeds.
    bool init(float duration, float angle);
    /// A new autoreleased copy, not started.
    [[nodiscard]] RotateBy* clone() const override;
    /// Takes the node's rotation as the start.
    void startWithTarget(Node* target) override;
    /// Sets the rotation to start + angle * t.
    void update(float t) override;

private:
    float angle_ = 0.0f;
    float start_ = 0.0f;
};

} // namespace stage
