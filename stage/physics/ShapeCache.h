#pragma once
// The process-wide cache of body shapes loaded from PhysicsEditor shape files (see ShapeFile.h):
// the board loads its files once per level and builds bodies from the shapes by name.

#include "stage/Geometry.h"
#include "stage/physics/ShapeFile.h"

#include <string>

namespace stage {

/// Named Box2D shapes and their sprite anchor points.
class ShapeCache {
public:
    /// The cache the game shares.
    static ShapeCache& getInstance();

    /// Loads every shape of the file at path (looked up through FileUtils); a shape already known
    /// by the same name is replaced. False, with one log line, when the file is missing or damaged;
    /// nothing of such a file is loaded.
    [[nodiscard]] bool addShapesWithFile(const std::string& path);
    /// Adds the fixtures of the named shape to body. False, with a log line, for an unknown shape or
    /// a world in the middle of a step (the body is left as it was).
    [[nodiscard]] bool addFixturesToBody(b2Body* body, const std::string& shapeName) const;
    /// Where a sprite showing the named shape is anchored; (0.5, 0.5) and a log line when the shape
    /// is unknown (check hasShape() to tell).
    Vec2 anchorPointForShape(const std::string& shapeName) const;
    /// True when a shape of that name is loaded.
    [[nodiscard]] bool hasShape(const std::string& shapeName) const;
    /// The number of loaded shapes.
    std::size_t shapeCount() const { return shapes_.size(); }
    /// Forgets every shape (the board does before it loads a level's files).
    void removeAll() { shapes_.clear(); }
    /// Forgets every shape, as removeAll() (the application's shutdown calls it by this name).
    void reset() { removeAll(); }

private:
    ShapeSet shapes_;
};

} // namespace stage
