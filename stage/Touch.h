#pragma once
// One finger on the screen, in design units (origin bottom-left, y up).

#include "stage/Geometry.h"
#include "stage/Ref.h"

namespace stage {

/// A finger: its id and where it is, was a moment ago and started.
class Touch : public Ref {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    /// How far the finger moved since the previous event.
    Vec2 getDelta() const { return location_ - previous_; }

    /// Starts the touch at point.
    void begin(int id, Vec2 point) {
        id_ = id;
        location_ = previous_ = start_ = point;
    }
    /// Moves the touch to point.
    void moveTo(Vec2 point) {
        previous_ = location_;
        location_ = point;
    }

private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

} // namespace stage
