#pragma once
// The curves the stars and the goal objects fly along, from where they appear to where they land,
// and how long each flight takes: longer for a longer way, measured against the screen's height.

#include "stage/BezierActions.h"
#include "stage/Geometry.h"

/// A curve to fly along and the time the flight takes, in seconds.
struct FlightPath {
    stage::BezierPath path;
    float duration = 0.0f;
};

/// A star's flight from at to its slot, the origin of the space at is in: it swings out sideways
/// (away from the slot) and dips 400 below before rising to the slot.
FlightPath starFlight(const stage::Vec2& at, float visibleHeight);

/// A goal object's flight from start to target: it drops below its start, dips 400 below it and
/// curves over to the target, from the right taking the shorter way round.
FlightPath goalFlight(const stage::Vec2& start, const stage::Vec2& target, float visibleHeight);
