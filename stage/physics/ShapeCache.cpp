/*
 * Keeps loaded shapes by name and turns them into Box2D fixtures on request. Files enter through
 * addShapesWithFile(), which leaves the parsing to readShapeFile(); the lookups then work on the
 * shared map and log when a name is unknown, so a file has to be loaded before bodies are built
 * from it.
 */
#include "stage/physics/ShapeCache.h"

#include "stage/FileUtils.h"
#include "stage/Log.h"

#include <cassert>

namespace stage {

namespace {

constexpr const char* kLogTag = "physics";

// CreateFixture() clones the shape, so callers may pass one that lives on their stack.
void addFixture(b2Body* body, const FixtureShape& fixture, const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = fixture.density;
    def.friction = fixture.friction;
    def.restitution = fixture.restitution;
    def.isSensor = fixture.isSensor;
    def.filter = fixture.filter;
    body->CreateFixture(&def);
}

} // namespace

ShapeCache& ShapeCache::getInstance() {
    static ShapeCache cache;
    return cache;
}

bool ShapeCache::addShapesWithFile(const std::string& path) {
    std::string text;
    std::string why;
    if (!FileUtils::getInstance().readFileQuietly(path, text, why)) {
        STAGE_LOG_WARN(kLogTag, "%s: shape file %s; no shapes loaded from it", path.c_str(), why.c_str());
        return false;
    }
    // The live map can be passed directly because readShapeFile() writes to it only after the
    // whole text has parsed.
    return readShapeFile(text, path, shapes_);
}

bool ShapeCache::addFixturesToBody(b2Body* body, const std::string& shapeName) const {
    assert(body && "addFixturesToBody needs a body");
    if (!body) {
        return false;
    }
    auto it = shapes_.find(shapeName);
    if (it == shapes_.end()) {
        STAGE_LOG_WARN(kLogTag, "%s: no such shape loaded; the body gets no fixtures", shapeName.c_str());
        return false;
    }
    // Checked before the first fixture is created, so a refusal never leaves a body with part of
    // its shape.
    if (body->GetWorld()->IsLocked()) {
        STAGE_LOG_WARN(kLogTag, "%s: fixtures cannot be added while the world steps", shapeName.c_str());
        return false;
    }
    for (const FixtureShape& fixture : it->second.fixtures) {
        if (fixture.type == FixtureShape::Type::Circle) {
            b2CircleShape circle;
            circle.m_p = fixture.circleCenter;
            circle.m_radius = fixture.circleRadius;
            addFixture(body, fixture, circle);
            continue;
        }
        // Each convex piece becomes a Box2D fixture of its own with the same settings: three
        // pieces give the body three fixtures.
        for (const std::vector<b2Vec2>& points : fixture.polygons) {
            b2PolygonShape polygon;
            polygon.Set(points.data(), static_cast<int32>(points.size()));
            addFixture(body, fixture, polygon);
        }
    }
    return true;
}

Vec2 ShapeCache::anchorPointForShape(const std::string& shapeName) const {
    auto it = shapes_.find(shapeName);
    if (it == shapes_.end()) {
        STAGE_LOG_WARN(kLogTag, "%s: no such shape loaded; anchoring at the centre", shapeName.c_str());
        return {0.5f, 0.5f};
    }
    return it->second.anchorPoint;
}

bool ShapeCache::hasShape(const std::string& shapeName) const {
    return shapes_.count(shapeName) != 0;
}

} // namespace stage
