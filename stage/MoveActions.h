#pragma once
// Moving a node in its parent's space, to a point or by an offset.

#include "stage/Action.h"
#include "stage/Geometry.h"

namespace stage {

/// Moves the node by an offset from where it is when the action starts.
class MoveBy : public ActionInterval {
public:
    /// Moves by delta over duration seconds.
    static MoveBy* create(float duration, const Vec2& delta);
    /// Sets the action up; always succeeds.
    bool init(float duration, const Vec2& delta);
    /// A new autoreleased copy, not started.
    [[nodiscard]] MoveBy* clone() const override;
    /// Takes the node's position as the start.
    void startWithTarget(Node* target) override;
    /// Places the node at start + delta * t.
    void update(float t) override;

private:
    Vec2 delta_;
    Vec2 start_;
};

/// Moves the node in a straight line from where it is to a point.
class MoveTo : public ActionInterval {
public:
    /// Moves to position over duration seconds.
    static MoveTo* create(float duration, const Vec2& position);
    /// Sets the action up; always succeeds.
    bool init(float duration, const Vec2& position);
    /// A new autoreleased copy, not started.
    [[nodiscard]] MoveTo* clone() const override;
    /// Takes the node's position as the start.
    void startWithTarget(Node* target) override;
    /// Places the node t of the way from the start to the end point.
    void update(float t) override;

private:
    Vec2 end_;
    Vec2 start_;
};

} // namespace stage
