#pragma once
// The physics world measures in metres of 32 design units.

#include "stage/Geometry.h"

#include <box2d/box2d.h>

/// Design units per metre.
constexpr float kPtmRatio = 32.0f;

/// A design-unit point in metres.
inline b2Vec2 toMeters(const stage::Vec2& p) {
    return {p.x / kPtmRatio, p.y / kPtmRatio};
}
/// A physics point in design units.
inline stage::Vec2 toDesign(const b2Vec2& p) {
    return {p.x * kPtmRatio, p.y * kPtmRatio};
}
