#pragma once
// Reads a body-shape file: a property list in PhysicsEditor's published Box2D format (metadata
// "format" 1 and "ptm_ratio"; "bodies" keyed by shape name, each with "anchorpoint" and
// "fixtures"). Lengths come out in metres: the file's points divided by its ptm ratio. A fixture's
// "id" and "userdataCbValue" are not kept: the game tells bodies apart by the bodies' own user data.

#include "stage/Geometry.h"

#include <box2d/box2d.h>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

/// One fixture of a shape, in metres, with the Box2D settings the file gives it.
struct FixtureShape {
    enum class Type { Polygon, Circle };
    Type type = Type::Polygon;
    float density = 0.0f;
    float friction = 0.2f;
    float restitution = 0.0f;
    b2Filter filter;
    bool isSensor = false;
    /// Polygon: the convex pieces, each usable by b2PolygonShape (pieces Box2D cannot take are dropped).
    std::vector<std::vector<b2Vec2>> polygons;
    /// Circle: the centre in the body's frame and the radius.
    b2Vec2 circleCenter{0.0f, 0.0f};
    float circleRadius = 0.0f;
};

/// A named shape: where a sprite showing it is anchored (0..1 of its size) and its fixtures.
struct BodyShape {
    Vec2 anchorPoint;
    std::vector<FixtureShape> fixtures;
};

/// Shapes by name.
using ShapeSet = std::map<std::string, BodyShape>;

/// Parses xmlText (the contents of fileName) and adds its shapes to out. A damaged file, an unknown
/// format or fixture type gives false, one log line naming fileName and the fault, and leaves out
/// untouched; a polygon Box2D cannot take is left out with a log line of its own.
[[nodiscard]] bool readShapeFile(std::string_view xmlText, const std::string& fileName, ShapeSet& out);

} // namespace stage
