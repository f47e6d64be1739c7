/*
 * Computes Bezier control points and a duration from the start, the target and the visible height.
 */
#include "level/FlightPaths.h"

FlightPath starFlight(const stage::Vec2& at, float visibleHeight) {
    const float a = at.x;
    const float b = at.y;
    FlightPath flight;
    flight.path.controlPoint1 = {a > 0 ? a - 300.0f : a + 300.0f, b};
    flight.path.controlPoint2 = {a + (0.0f - a) * 0.75f, b - 400.0f};
    flight.path.endPosition = {0.0f, 0.0f};
    // On a view 960 high, a star at (300, 600) takes the length of (300, 200), about 361, over
    // 800: 0.45 seconds.
    flight.duration = a >= 0 ? stage::Vec2{a, b - 400.0f}.length() / (visibleHeight / 1.2f)
                             : at.length() / visibleHeight + 1.2f;
    return flight;
}

FlightPath goalFlight(const stage::Vec2& start, const stage::Vec2& target, float visibleHeight) {
    const stage::Vec2& s = start;
    const stage::Vec2& t = target;
    FlightPath flight;
    flight.path.controlPoint1 = {s.x, s.y - 100.0f};
    if (s.x >= t.x) {
        flight.path.controlPoint2 = {s.x + (t.x - s.x) * 0.25f, s.y - 400.0f};
        // Measured from the dip, not the start: (400, 500) to (100, 900) is about 854, or 1.07
        // seconds on a view 960 high.
        flight.duration = stage::Vec2{s.x, s.y - 400.0f}.distance(t) / (visibleHeight / 1.2f);
    } else {
        flight.path.controlPoint2 = {s.x + (t.x - s.x) * 0.75f, s.y - 400.0f};
        flight.duration = s.distance(t) / visibleHeight + 0.6f;
    }
    flight.path.endPosition = t;
    return flight;
}
