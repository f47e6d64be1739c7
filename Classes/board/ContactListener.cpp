/*
 * Routes Box2D contacts by the tags and state of the two nodes involved. BeginContact picks the
 * queues for a new touch, going from special cases to the general one, and for shots that land it
 * also records the attach cell on the map layer. PreSolve and PostSolve act on the touch while it
 * lasts, and EndContact takes it back out of the general queue. Box2D locks the world during these
 * callbacks, so the code changes flags, visibility and velocity only, and the queues carry the
 * rest past the step. SetMapLayer has to run before the first step.
 */
#include "board/ContactListener.h"

#include "board/BoardTags.h"
#include "board/Bubble.h"
#include "board/BubbleKind.h"
#include "board/MapLayer.h"
#include "stage/Node.h"

#include <algorithm>

namespace {

int tagOf(const stage::Node* node) {
    return node ? node->getTag() : stage::kInvalidTag;
}

bool isBubbleNode(const stage::Node* node) {
    return tagOf(node) == kBubbleDisplayTag;
}

bool isFurballHolder(int tag) {
    return tag == kFurballHolderTag;
}

bool isWallMarker(int tag) {
    return tag == kWallMarkerTag;
}

bool isJarRim(int tag) {
    return tag >= kJarRimFirstTag && tag <= kJarRimLastTag;
}

bool isJarMouth(int tag) {
    return tag >= kJarMouthFirstTag && tag <= kJarMouthLastTag;
}

// A shot: a bubble that is not on the grid (in flight, or in the launcher).
Bubble* shotOf(const stage::Node* node) {
    Bubble* bubble = ContactListener::bubbleOf(node);
    return bubble && bubble->getRowIndex() == -1 ? bubble : nullptr;
}

// The side walls carry their markers on their fixtures, not on their body: they are looked at too,
// so that a shot bouncing off a wall is heard.
stage::Node* routingNodeOf(b2Fixture* fixture) {
    if (stage::Node* node = ContactListener::nodeOf(fixture)) {
        return node;
    }
    // The body's node wins. The fixture's own pointer counts only with the wall tag, so other
    // fixture data takes no part in the routing.
    auto* marker = reinterpret_cast<stage::Node*>(fixture->GetUserData().pointer);
    return tagOf(marker) == kWallMarkerTag ? marker : nullptr;
}

void hide(stage::Node* node) {
    if (node) {
        node->setVisible(false);
    }
}

} // namespace

stage::Node* ContactListener::nodeOf(b2Body* body) {
    return body ? reinterpret_cast<stage::Node*>(body->GetUserData().pointer) : nullptr;
}

stage::Node* ContactListener::nodeOf(b2Fixture* fixture) {
    return fixture ? nodeOf(fixture->GetBody()) : nullptr;
}

Bubble* ContactListener::bubbleOf(const stage::Node* node) {
    if (!isBubbleNode(node)) {
        return nullptr;
    }
    // A body carries the bubble's display node, and the bubble is that node's parent. The cast
    // gives null when the parent is of another type.
    return dynamic_cast<Bubble*>(node->getParent());
}

void ContactListener::BeginContact(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    stage::Node* nodeA = routingNodeOf(a);
    stage::Node* nodeB = routingNodeOf(b);
    if (!nodeA || !nodeB) {
        return;
    }
    routeBeginContact(contact, a, b, nodeA, nodeB);
}

void ContactListener::routeBeginContact(b2Contact* contact, b2Fixture* a, b2Fixture* b, stage::Node* nodeA,
                                        stage::Node* nodeB) {
    const int tagA = tagOf(nodeA);
    const int tagB = tagOf(nodeB);

    // Furballs, walls and jar rims only ever meet bubbles; anything else touching them is nothing.
    struct Toucher {
        bool (*is)(int tag);
        ContactQueue queue;
    };
    constexpr Toucher kTouchers[] = {
        {isFurballHolder, ContactQueue::Furball},
        {isWallMarker, ContactQueue::Wall},
        {isJarRim, ContactQueue::JarRim},
    };
    for (const Toucher& t : kTouchers) {
        // A match ends the routing whatever the other side is. A shot touching a wall therefore
        // joins the Wall queue alone and never reaches endFlight, so it flies on after the bounce.
        if (t.is(tagA) || t.is(tagB)) {
            if ((t.is(tagA) ? tagB : tagA) == kBubbleDisplayTag) {
                push(t.queue, a, b);
            }
            return;
        }
    }

    Bubble* bubbleA = bubbleOf(nodeA);
    Bubble* bubbleB = bubbleOf(nodeB);
    // A jar mouth takes a falling bubble; the contact goes on to the general queue as well.
    if (isJarMouth(tagA) && bubbleB && bubbleB->getIsfall()) {
        push(ContactQueue::Gather, a, b);
    }
    // Comes after the jar mouth test, so a falling bubble marked as skipped can still be gathered
    // but joins no further queue.
    if ((bubbleA && bubbleA->getIsSkip()) || (bubbleB && bubbleB->getIsSkip())) {
        return;
    }

    // Boosters, each kind tried with shot A before shot B: a fireball flies through what it touches
    // (and touching anything else is nothing), a bomb and a rainbow ball mark where they hit a bubble.
    Bubble* shotA = shotOf(nodeA);
    Bubble* shotB = shotOf(nodeB);
    // Gives true even without a target, which keeps a fireball away from the general queue and
    // from endFlight.
    auto fireball = [&](const Bubble* shot, const Bubble* target) {
        if (!shot || !shot->getIsHuoQiu()) {
            return false;
        }
        if (target) {
            push(ContactQueue::Fireball, a, b);
        }
        return true;
    };
    // Gives false without a target, so a bomb meeting a body that is no bubble goes on to the
    // general queue and ends its flight there.
    auto bomb = [&](const Bubble* shot, const stage::Node* shotNode, const Bubble* target) {
        if (!shot || !shot->getIsZhaDan() || !target) {
            return false;
        }
        map_->setAttachCellFromNode(shotNode);
        push(ContactQueue::Bomb, a, b);
        return true;
    };
    auto rainbow = [&](Bubble* shot, const stage::Node* shotNode, const Bubble* target) {
        if (!shot || !shot->getIsCaiQiu() || !target) {
            return false;
        }
        map_->setAttachCellFromNode(shotNode);
        push(ContactQueue::Rainbow, a, b);
        // While this flag is set, the skip test above drops the ball's further contacts, so a
        // second bubble touched in the same step neither queues it again nor overwrites the attach
        // cell.
        shot->setIsSkip(true);
        return true;
    };
    // The first call to return true stops the others, so a contact joins at most one booster
    // queue.
    if (fireball(shotA, bubbleB) || fireball(shotB, bubbleA) || bomb(shotA, nodeA, bubbleB) ||
        bomb(shotB, nodeB, bubbleA) || rainbow(shotA, nodeA, bubbleB) || rainbow(shotB, nodeB, bubbleA)) {
        return;
    }

    // Special targets of a plain shot.
    auto routeSpecial = [&](stage::Node* shotNode, Bubble* target) {
        // A case that returns true keeps the contact out of endFlight, leaving the shot's flight
        // flags as they are. Plain, stone and free targets take the default and go on to the
        // general queue.
        switch (target->getData().kind) {
        case kKindAir:
            push(ContactQueue::Air, a, b);
            return true;
        case kKindBlackHole:
            map_->setAttachCellFromNode(shotNode);
            push(ContactQueue::BlackHole, a, b);
            return true;
        case kKindGem:
            map_->setAttachCellFromNode(shotNode);
            push(ContactQueue::Gem, a, b);
            return true;
        case kKindLightning:
            push(ContactQueue::Lightning, a, b);
            return true;
        default:
            return false;
        }
    };
    if ((shotA && bubbleB && routeSpecial(nodeA, bubbleB)) ||
        (shotB && bubbleA && routeSpecial(nodeB, bubbleA))) {
        return;
    }

    push(ContactQueue::General, a, b);
    // The shot's flight ends at its first contact: it is hidden at once and its cell recorded.
    auto endFlight = [&](Bubble* shot, stage::Node* shotNode) {
        shot->setIsShootBubble(false);
        shot->setIsCollision(true);
        hide(shotNode);
        shot->setIsReadyShow(false);
        map_->setAttachCellFromNode(shotNode);
    };
    // The collision flag admits only a shot's first general contact. If it touches two hanging
    // plain bubbles in one step, both pairs are queued but the attach cell comes from the first.
    // The enabled state set here lasts for the current step, as Box2D turns a contact back on at
    // each update.
    if (shotA && !shotA->getIsCollision()) {
        endFlight(shotA, nodeA);
        contact->SetEnabled(false);
    } else if (shotB && !shotB->getIsCollision()) {
        endFlight(shotB, nodeB);
        contact->SetEnabled(true);
    }
}

void ContactListener::EndContact(b2Contact* contact) {
    // Only this queue forgets a touch that ends; a shot that has already left an air bubble stays
    // in the Air queue. Box2D keeps the fixture order of a contact, so the pair equals the one
    // pushed.
    std::vector<Contact>& general = queue(ContactQueue::General);
    const Contact ended{contact->GetFixtureA(), contact->GetFixtureB()};
    auto it = std::find(general.begin(), general.end(), ended);
    if (it != general.end()) {
        general.erase(it);
    }
}

void ContactListener::PreSolve(b2Contact* contact, const b2Manifold*) {
    // Uses nodeOf without the fixture fallback of routingNodeOf, so a wall known only by its
    // fixture marker returns early and its bounce is solved as usual.
    stage::Node* nodeA = nodeOf(contact->GetFixtureA());
    stage::Node* nodeB = nodeOf(contact->GetFixtureB());
    if (!nodeA || !nodeB) {
        return;
    }
    Bubble* bubbleA = bubbleOf(nodeA);
    Bubble* bubbleB = bubbleOf(nodeB);
    Bubble* shotA = shotOf(nodeA);
    Bubble* shotB = shotOf(nodeB);
    auto meets = [](const Bubble* shot, const Bubble* target, int kind) {
        return shot && target && target->getData().kind == kind;
    };
    // BeginContact only queues an air bubble; this is what lets the shot through. It must be
    // repeated at each step because Box2D enables the contact again before calling PreSolve.
    if (meets(shotA, bubbleB, kKindAir) || meets(shotB, bubbleA, kKindAir)) {
        contact->SetEnabled(false);
    }
    // Both have to be falling: one that drops against a hanging bubble still collides.
    if (bubbleA && bubbleB && bubbleA->getIsfall() && bubbleB->getIsfall()) {
        contact->SetEnabled(false);
    }
    auto stop = [](Bubble* shot) {
        b2Body* body = shot->GetBody();
        if (body && body->GetType() != b2_staticBody) {
            // A velocity may be set while the world is locked, whereas destroying the body or
            // changing its type may not.
            body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        }
    };
    if (meets(shotA, bubbleB, kKindBlackHole)) {
        stop(shotA);
    }
    if (meets(shotB, bubbleA, kKindBlackHole)) {
        stop(shotB);
    }
    if (shotA) {
        hide(nodeA);
    }
    if (shotB) {
        hide(nodeB);
    }
}

void ContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse*) {
    stage::Node* nodeA = nodeOf(contact->GetFixtureA());
    stage::Node* nodeB = nodeOf(contact->GetFixtureB());
    if (!nodeA || !nodeB) {
        return;
    }
    // Box2D reports only contacts it has solved, so those disabled in PreSolve do not arrive here.
    if (shotOf(nodeA)) {
        hide(nodeA);
    }
    if (shotOf(nodeB)) {
        hide(nodeB);
    }
}

void ContactListener::SayGoodbye(b2Fixture* fixture) {
    for (std::vector<Contact>& q : queues_) {
        for (Contact& c : q) {
            if (c.fixtureA == fixture || c.fixtureB == fixture) {
                // Blanking in place keeps the queue's size and the positions of its other entries;
                // readers recognise such an entry by isLive().
                c = Contact{};
            }
        }
    }
}
