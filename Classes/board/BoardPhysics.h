#pragma once
// The fixed bodies of a level's world: the two kinematic anchors the field and the launcher hang
// on, the top bar welded to the field, and the walls built once the intro has ended.

#include "stage/Geometry.h"

#include <box2d/box2d.h>
#include <memory>

namespace stage {
class Node;
}

/// A new level world: gravity (0, -15), sleeping allowed, continuous collision and warm starting on.
std::unique_ptr<b2World> createLevelWorld();

/// A kinematic anchor at the centre of the visible area with a sensor box of its size.
b2Body* createAnchorBody(b2World& world, const stage::Size& visibleSize);

/// The dynamic top bar centred at (centreX, y) metres, halfWidth metres wide each way, carrying
/// node, welded at its centre to gridAnchor.
b2Body* createTopBar(b2World& world, b2Body& gridAnchor, float centreX, float y, float halfWidth,
                     stage::Node* node);

/// The walls: a static body with the bottom edge and the two side walls, ten windows tall; the side
/// walls carry the two markers. Sizes in metres.
b2Body* createWalls(b2World& world, float bottomWidth, float sideX, float windowHeight,
                    stage::Node* leftMarker, stage::Node* rightMarker);
