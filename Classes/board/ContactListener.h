#pragma once
// Sorts the contacts of each physics step into the queues the rules drain right after the step,
// and bends a few contacts on the way: a shot flies through air bubbles, stops dead at a black
// hole, and falling bubbles pass through each other. Contacts whose bodies are destroyed later in
// the frame are blanked in every queue, so no rule ever reads a fixture that is gone.

#include <array>
#include <box2d/box2d.h>
#include <cstddef>
#include <vector>

namespace stage {
class Node;
}
class Bubble;
class MapLayer;

/// One queued contact: the two fixtures in the order the physics library reported them. A blanked
/// contact (a body of it was destroyed) has both fixtures null.
struct Contact {
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;

    bool operator==(const Contact& o) const { return fixtureA == o.fixtureA && fixtureB == o.fixtureB; }
    /// Both fixtures still exist.
    bool isLive() const { return fixtureA && fixtureB; }
};

/// The twelve queues, in the order the rules know them.
enum class ContactQueue {
    General,   ///< everything not routed elsewhere: the attach rule
    Gather,    ///< a jar mouth touching a falling bubble
    Air,       ///< a shot touching an air bubble
    BlackHole, ///< a shot touching a black hole
    Gem,       ///< a shot touching a gem
    Lightning, ///< a shot touching a lightning bubble
    Fireball,  ///< a fireball touching a bubble
    Bomb,      ///< a bomb touching a bubble
    Rainbow,   ///< a rainbow ball touching a bubble
    Furball,   ///< a furball touching a bubble
    Wall,      ///< a side wall touching a bubble
    JarRim,    ///< a jar's collision body touching a bubble
};

/// The number of queues.
constexpr std::size_t kContactQueueCount = 12;

/// The board's contact listener; also told when the world destroys fixtures.
class ContactListener : public b2ContactListener, public b2DestructionListener {
public:
    /// Sets the board whose attach cell the listener writes.
    void SetMapLayer(MapLayer* map) { map_ = map; }

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    /// Blanks every queued contact of fixture (its body is being destroyed).
    void SayGoodbye(b2Fixture* fixture) override;
    void SayGoodbye(b2Joint*) override {}

    /// The queue q (the rules read and clear it).
    std::vector<Contact>& queue(ContactQueue q) { return queues_[static_cast<std::size_t>(q)]; }
    const std::vector<Contact>& queue(ContactQueue q) const { return queues_[static_cast<std::size_t>(q)]; }

    /// The node a body carries as user data, or null.
    static stage::Node* nodeOf(b2Body* body);
    /// The node a fixture's body carries, or null.
    static stage::Node* nodeOf(b2Fixture* fixture);
    /// The bubble whose display node node is, or null.
    static Bubble* bubbleOf(const stage::Node* node);
    /// The bubble of a fixture's body, or null.
    static Bubble* bubbleOf(b2Fixture* fixture) { return bubbleOf(nodeOf(fixture)); }
    /// The bubble whose body this is, or null.
    static Bubble* bubbleOf(b2Body* body) { return bubbleOf(nodeOf(body)); }

private:
    void routeBeginContact(b2Contact* contact, b2Fixture* a, b2Fixture* b, stage::Node* nodeA,
                           stage::Node* nodeB);
    void push(ContactQueue q, b2Fixture* a, b2Fixture* b) { queue(q).push_back(Contact{a, b}); }

    std::array<std::vector<Contact>, kContactQueueCount> queues_;
    MapLayer* map_ = nullptr;
};
