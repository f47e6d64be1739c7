/*
 * Builds the physics world of a level and the bodies that frame its field. The world comes first,
 * then an anchor, then the top bar, which needs an existing anchor to be welded to; the walls
 * depend on the world alone. The bodies belong to the world, and the nodes attached as user data
 * are plain pointers that nothing here retains.
 */
#include "board/BoardPhysics.h"

#include "board/PhysicsUnits.h"
#include "stage/Node.h"

namespace {

// The anchors and the top bar never sleep; in all else they take the physics library's defaults.
b2BodyDef fixedBodyDef(b2BodyType type, const b2Vec2& position) {
    b2BodyDef def;
    def.type = type;
    def.position = position;
    def.allowSleep = false;
    return def;
}

uintptr_t userData(stage::Node* node) {
    return reinterpret_cast<uintptr_t>(node);
}

} // namespace

std::unique_ptr<b2World> createLevelWorld() {
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -15.0f));
    world->SetAllowSleeping(true);
    // Continuous collision keeps a fast body from tunnelling through a thin static edge such as a
    // wall between two steps.
    world->SetContinuousPhysics(true);
    world->SetWarmStarting(true);
    return world;
}

b2Body* createAnchorBody(b2World& world, const stage::Size& visibleSize) {
    b2BodyDef def = fixedBodyDef(
        b2_kinematicBody, b2Vec2(visibleSize.width / 2 / kPtmRatio, visibleSize.height / 2 / kPtmRatio));
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    // SetAsBox takes half extents, so half the visible size, turned into metres by kPtmRatio,
    // covers the whole area.
    box.SetAsBox(visibleSize.width / 2 / kPtmRatio, visibleSize.height / 2 / kPtmRatio);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 0.1f;
    fixture.friction = 0.9f;
    fixture.restitution = 0.1f;
    // A sensor reports overlaps but pushes nothing, so bubbles can move freely inside this box.
    fixture.isSensor = true;
    fixture.filter.categoryBits = 0x0002;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = -1;
    body->CreateFixture(&fixture);
    return body;
}

b2Body* createTopBar(b2World& world, b2Body& gridAnchor, float centreX, float y, float halfWidth,
                     stage::Node* node) {
    b2BodyDef def = fixedBodyDef(b2_dynamicBody, b2Vec2(centreX, y));
    def.userData.pointer = userData(node);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(halfWidth, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    // Mass is density times area: with halfWidth 10 the bar is 20 by 1 metres and weighs 40000, so
    // a bubble's hit barely disturbs it.
    fixture.density = 2000.0f;
    fixture.friction = 0.0f;
    fixture.restitution = 0.0f;
    fixture.isSensor = false;
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    body->CreateFixture(&fixture);

    // Welded to the grid anchor, the bar rides along when the field scrolls.
    b2WeldJointDef weld;
    // Initialize records the current relative pose as the one to hold, so both bodies must already
    // be in place.
    weld.Initialize(body, &gridAnchor, body->GetPosition());
    world.CreateJoint(&weld);
    return body;
}

b2Body* createWalls(b2World& world, float bottomWidth, float sideX, float windowHeight,
                    stage::Node* leftMarker, stage::Node* rightMarker) {
    // The default body type is static, and at the origin the edges' local coordinates equal world
    // coordinates.
    b2BodyDef def;
    def.position.Set(0.0f, 0.0f);
    b2Body* body = world.CreateBody(&def);
    const float top = windowHeight * 10.0f;
    struct Edge {
        b2Vec2 from;
        b2Vec2 to;
        stage::Node* marker;
    };
    const Edge edges[] = {
        {b2Vec2(0.0f, 0.0f), b2Vec2(bottomWidth, 0.0f), nullptr},
        {b2Vec2(0.0f, top), b2Vec2(0.0f, 0.0f), leftMarker},
        {b2Vec2(sideX, top), b2Vec2(sideX, 0.0f), rightMarker},
    };
    for (const Edge& e : edges) {
        b2EdgeShape shape;
        shape.SetTwoSided(e.from, e.to);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 0.0f;
        // The marker sits on the fixture because all three edges share one body; the bottom edge
        // carries a null pointer.
        fixture.userData.pointer = userData(e.marker);
        body->CreateFixture(&fixture);
    }
    return body;
}
