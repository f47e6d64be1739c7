#pragma once
// Moving a node along a cubic Bézier curve that starts where the node is.

#include "stage/Action.h"
#include "stage/Geometry.h"

namespace stage {

/// The curve after its start point: two control points and the end point.
struct BezierPath {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

/// The point of the cubic Bézier curve from start through path at t in [0, 1].
Vec2 bezierPoint(const Vec2& start, const BezierPath& path, float t);

/// Moves the node along a curve whose points are offsets from where the node starts.
class BezierBy : public ActionInterval {
public:
    /// Follows path (offsets from the start) over duration seconds.
    static BezierBy* create(float duration, const BezierPath& path);
    /// Sets the action up; always succeeds.
    bool init(float duration, const BezierPath& path);
    /// A new autoreleased copy, not started.
    [[nodiscard]] BezierBy* clone() const override;
    /// Takes the node's position as the start.
    void startWithTarget(Node* target) override;
    /// Places the node on the curve at t.
    void update(float t) override;

private:
    BezierPath path_;
    Vec2 start_;
};

/// Moves the node along a curve from where it is through points given in its parent's space.
class BezierTo : public ActionInterval {
public:
    /// Follows path (points in the parent's space) over duration seconds.
    static BezierTo* create(float duration, const BezierPath& path);
    /// Sets the action up; always succeeds.
    bool init(float duration, const BezierPath& path);
    /// A new autoreleased copy, not started.
    [[nodiscard]] BezierTo* clone() const override;
    /// Takes the node's position as the start.
    void startWithTarget(Node* target) override;
    /// Places the node on the curve at t; exactly on the end point at 1.
    void update(float t) override;

private:
    BezierPath path_;
    Vec2 start_;
};

} // namespace stage
