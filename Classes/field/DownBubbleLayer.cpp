/*
 * Builds the row of five jars as static Box2D bodies with pictures and tubes, pays out when a
 * bubble drops into one, and grows or removes the furballs. Init works out the jar centres first,
 * because mouths, rims, tubes and score positions all read them. Each body carries its sprite as
 * user data, and the mouth sprite's tag is what playTubeBall turns back into a jar. Furballs are
 * held twice: as children of this layer and as pointers in six slots, where null means free.
 * Adding and removing work on the slots, while forgetWorld walks the children.
 */
#include "field/DownBubbleLayer.h"

#include "board/BoardTags.h"
#include "board/ContactListener.h"
#include "board/MapLayer.h"
#include "board/PhysicsUnits.h"
#include "board/Random.h"
#include "field/MaoQiu.h"
#include "stage/Log.h"
#include "stage/Sprite.h"
#include "stage/armature/Armature.h"
#include "stage/physics/ShapeCache.h"

#include <cmath>
#include <vector>

namespace {

struct JarKind {
    const char* mouthPicture;
    const char* rimPicture;
    const char* mouthShape;
    const char* rimShape;
    int points;
};

constexpr JarKind kGold{"box2d/jar_gold.png", "box2d/jar_gold_collide.png", "jar_gold", "jar_gold_collide",
                        1000};
constexpr JarKind kPurple{"box2d/jar_purple.png", "box2d/jar_purple_collide.png", "jar_purple",
                          "jar_purple_collide", 500};
constexpr JarKind kGreen{"box2d/jar_green.png", "box2d/jar_green_collide.png", "jar_green",
                         "jar_green_collide", 200};

// Left to right: green, purple, gold, purple, green.
const JarKind* const kJars[5] = {&kGreen, &kPurple, &kGold, &kPurple, &kGreen};
// Runs parallel to kJars: 50001 at index 2 belongs to kGold, so that tag earns 1000. The tags must
// stay distinct, because playTubeBall stops at the first match and the two purple jars share one
// JarKind.
constexpr int kMouthTags[5] = {50002, 50003, 50001, 50004, 50005};

// Falls back to a sprite without a picture, so callers can set tag, position and body user data
// without a null check.
stage::Sprite* pictureOrEmpty(const char* path) {
    if (stage::Sprite* sprite = stage::Sprite::create(path)) {
        return sprite;
    }
    STAGE_LOG_WARN("field", "%s: picture missing, drawn as nothing", path);
    return stage::Sprite::create();
}

// A missing picture counts as width 0, which moves the jars closer together instead of failing
// Init.
float widthOf(const char* path) {
    stage::Sprite* sprite = stage::Sprite::create(path);
    return sprite ? sprite->getContentSize().width : 0.0f;
}

// Converts p to metres for the world. The body keeps only a raw pointer to the node, so the node
// must live as long as contacts can still be traced back to it.
b2Body* staticBodyAt(b2World& world, const stage::Vec2& p, stage::Node* userData) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toMeters(p);
    def.userData.pointer = reinterpret_cast<uintptr_t>(userData);
    return world.CreateBody(&def);
}

// The furball slots, in slot order, whose furball (null for an empty slot) keep accepts.
template <class Keep> std::vector<int> slotsWhere(const std::array<MaoQiu*, 6>& furballs, Keep keep) {
    std::vector<int> slots;
    for (std::size_t slot = 0; slot < furballs.size(); ++slot) {
        if (keep(furballs[slot])) {
            slots.push_back(static_cast<int>(slot));
        }
    }
    return slots;
}

// A slot of slots chosen at random for site.
int pickRandom(const std::vector<int>& slots, DrawSite site) {
    // slots must not be empty; the callers test that before drawing.
    return slots[static_cast<std::size_t>(randomIndex(static_cast<int>(slots.size()), site))];
}

// Tests for null first, because slotsWhere also hands over the empty slots.
auto atLevel(int level) {
    return [level](const MaoQiu* f) { return f && f->getlevel() == level; };
}

} // namespace

DownBubbleLayer* DownBubbleLayer::create(MapLayer* map) {
    return stage::createAutoreleasedWith<DownBubbleLayer>(
        [map](DownBubbleLayer& layer) { return layer.Init(map); });
}

bool DownBubbleLayer::Init(MapLayer* map) {
    if (!Node::init() || !map) {
        return false;
    }
    map_ = map;
    stage::Sprite* green = stage::Sprite::create(kGreen.mouthPicture);
    // A green mouth 80 units high gives 160; without the picture it is 120.
    baseHeight_ = (green ? green->getContentSize().height / 2 : 0.0f) + 120.0f;

    const float cx = map->getPlayAreaWidth() / 2;
    const float g = widthOf(kGold.mouthPicture);
    const float p = widthOf(kPurple.mouthPicture);
    const float n = widthOf(kGreen.mouthPicture);
    // Neighbours stand 0.45 of their summed widths apart, so they overlap slightly. With all
    // widths 100 and cx 320 the centres are 140, 230, 320, 410 and 500. The row dips 10 units per
    // jar towards the middle.
    jarCentres_ = {
        stage::Vec2{cx - 0.45f * g - 0.9f * p - 0.45f * n, baseHeight_},
        stage::Vec2{cx - 0.45f * g - 0.45f * p, baseHeight_ - 10.0f},
        stage::Vec2{cx, baseHeight_ - 20.0f},
        stage::Vec2{cx + 0.45f * g + 0.45f * p, baseHeight_ - 10.0f},
        stage::Vec2{cx + 0.45f * g + 0.9f * p + 0.45f * n, baseHeight_},
    };
    initGatherBody();
    initCollideBody();
    furballs_.fill(nullptr);
    MaoQiu::preloadPictures();
    return true;
}

void DownBubbleLayer::initGatherBody() {
    stage::ShapeCache& shapes = stage::ShapeCache::getInstance();
    for (std::size_t i = 0; i < 5; ++i) {
        const JarKind& jar = *kJars[i];
        stage::Sprite* mouth = pictureOrEmpty(jar.mouthPicture);
        mouth->setTag(kMouthTags[i]);
        mouth->setPosition(jarCentres_[i]);
        map_->addChild(mouth);
        b2Body* body = staticBodyAt(*map_->getWorld(), jarCentres_[i], mouth);
        if (shapes.addFixturesToBody(body, jar.mouthShape)) {
            mouth->setAnchorPoint(shapes.anchorPointForShape(jar.mouthShape));
        } else {
            // Without its shape the jar still takes bubbles: a sensor over the upper half of its picture.
            STAGE_LOG_WARN("field",
                           "box2d/%s.plist: no shape \"%s\"; the jar takes bubbles through its picture",
                           jar.mouthShape, jar.mouthShape);
            const stage::Size size = mouth->getContentSize();
            b2PolygonShape box;
            // Sizes below 64 count as 64, so the box keeps an area even when the picture is
            // missing too. SetAsBox takes half extents in metres, hence the halving and the
            // division by kPtmRatio.
            box.SetAsBox(std::max(size.width, 64.0f) / 2 / kPtmRatio,
                         std::max(size.height, 64.0f) / 4 / kPtmRatio,
                         b2Vec2(0.0f, std::max(size.height, 64.0f) / 8 / kPtmRatio), 0.0f);
            b2FixtureDef fixture;
            fixture.shape = &box;
            // A sensor reports contacts without pushing back, so bubbles can drop through the
            // mouth.
            fixture.isSensor = true;
            body->CreateFixture(&fixture);
        }
        tubes_[i] = stage::Armature::create("tube");
        if (tubes_[i]) {
            tubes_[i]->setPosition(jarCentres_[i]);
            map_->addChild(tubes_[i], 2);
        }
    }
}

void DownBubbleLayer::initCollideBody() {
    stage::ShapeCache& shapes = stage::ShapeCache::getInstance();
    for (std::size_t i = 0; i < 5; ++i) {
        const JarKind& jar = *kJars[i];
        stage::Sprite* rim = pictureOrEmpty(jar.rimPicture);
        rim->setTag(kJarRimFirstTag + static_cast<int>(i));
        rim->setPosition(jarCentres_[i]);
        // Drawn far in front of the tubes (2) and the level's tiles (800), which are children of
        // the same map.
        map_->addChild(rim, 5001);
        b2Body* body = staticBodyAt(*map_->getWorld(), jarCentres_[i], rim);
        if (shapes.addFixturesToBody(body, jar.rimShape)) {
            rim->setAnchorPoint(shapes.anchorPointForShape(jar.rimShape));
        } else {
            // Unlike a mouth, a rim gets no substitute box: its body stays without fixtures and
            // nothing collides with it.
            STAGE_LOG_WARN("field", "box2d/%s.plist: no shape \"%s\"; the jar has no rim", jar.rimShape,
                           jar.rimShape);
        }
    }
}

MaoQiu* DownBubbleLayer::getMaoQiu(int slot) const {
    return slot >= 0 && slot < 6 ? furballs_[static_cast<std::size_t>(slot)] : nullptr;
}

stage::Armature* DownBubbleLayer::getTube(int i) const {
    return i >= 0 && i < 5 ? tubes_[static_cast<std::size_t>(i)] : nullptr;
}

// The sound comes before the tag is looked up, so a tag that matches no jar still plays it but
// earns nothing.
void DownBubbleLayer::playTubeBall(int tag) {
    map_->delegate().musicBubbleDownToBucket();
    for (std::size_t i = 0; i < 5; ++i) {
        if (kMouthTags[i] != tag) {
            continue;
        }
        stage::Armature* tube = tubes_[i];
        if (tube) {
            stage::ArmatureAnimation* animation = tube->getAnimation();
            // A tube_emit still running is left to finish rather than restarted when bubbles
            // follow closely; the points below are paid for every bubble all the same.
            if (!(animation->isPlaying() && animation->getCurrentMovementID() == "tube_emit")) {
                animation->play("tube_emit");
            }
        }
        map_->delegate().addBigBubbleScore(kJars[i]->points, jarCentres_[i]);
        return;
    }
}

// Fills a free slot as long as there is one; growth starts only when all six are taken. If every
// furball is red by then, nothing happens.
void DownBubbleLayer::addMaoQiu() {
    const std::vector<int> empty = slotsWhere(furballs_, [](const MaoQiu* f) { return !f; });
    if (!empty.empty()) {
        const int pick = randomIndex(static_cast<int>(empty.size()), DrawSite::FurballNewSlot);
        const int slot = empty[static_cast<std::size_t>(pick)];
        MaoQiu* furball = MaoQiu::create(slot, map_);
        if (furball) {
            addChild(furball);
            furballs_[static_cast<std::size_t>(slot)] = furball;
            // The index is the place in the list of free slots, not the slot: with slots 1 and 4
            // free, pick 1 gives slot 4 and index 1.
            furball->setIndex(pick);
        }
        return;
    }
    // Blue furballs go first; a yellow one can grow only when no blue is left.
    for (int level = 1; level <= 2; ++level) {
        const std::vector<int> slots = slotsWhere(furballs_, atLevel(level));
        if (slots.empty()) {
            continue;
        }
        MaoQiu* chosen = furballs_[static_cast<std::size_t>(pickRandom(slots, DrawSite::FurballGrown))];
        const int r = static_cast<int>(std::floor(uniformRandom(DrawSite::FurballGrowth) * 100.0f));
        // A blue one turns red at once 11 times in 100, else yellow; a yellow one turns red 11 in 100.
        if (level == 1) {
            if (r <= 10) {
                chosen->changeToHong();
            } else {
                chosen->addLevel();
            }
        } else if (r <= 10) {
            chosen->addLevel();
        }
        return;
    }
}

// Searches from red down to blue and removes one furball of the first level found; with no
// furballs it does nothing.
void DownBubbleLayer::deleteMaoQiu() {
    for (int level = 3; level >= 1; --level) {
        const std::vector<int> slots = slotsWhere(furballs_, atLevel(level));
        if (slots.empty()) {
            continue;
        }
        if (level == 3) {
            map_->delegate().musicMaoRemove();
        }
        const int slot = pickRandom(slots, DrawSite::FurballRemoved);
        MaoQiu* chosen = furballs_[static_cast<std::size_t>(slot)];
        // Must come before removeMaoQiu, which destroys the body at once: the check still reads
        // the fixtures of the queued contact.
        removeMaoQiuCheck(chosen);
        chosen->removeMaoQiu();
        // The slot is free again immediately, although the node stays until its removal animation
        // ends.
        furballs_[static_cast<std::size_t>(slot)] = nullptr;
        return;
    }
}

// Looks only at the front contact, and asks isLive before touching its fixtures. A furball and a
// bubble can be either side of a contact, so both orders are tested; a match empties the whole
// queue.
void DownBubbleLayer::removeMaoQiuCheck(MaoQiu*) {
    std::vector<Contact>& q = map_->getContactListener()->queue(ContactQueue::Furball);
    if (q.empty() || !q.front().isLive()) {
        return;
    }
    const Contact& first = q.front();
    const bool furballA = MaoQiu::ofHolder(ContactListener::nodeOf(first.fixtureA)) != nullptr;
    const bool furballB = MaoQiu::ofHolder(ContactListener::nodeOf(first.fixtureB)) != nullptr;
    const bool bubbleA = ContactListener::bubbleOf(first.fixtureA) != nullptr;
    const bool bubbleB = ContactListener::bubbleOf(first.fixtureB) != nullptr;
    if ((furballA && bubbleB) || (furballB && bubbleA)) {
        q.clear();
    }
}

// Goes through the children rather than the slots, so a furball still playing its removal is
// reached although its slot is already null.
void DownBubbleLayer::forgetWorld() {
    for (stage::Node* child : getChildren()) {
        if (auto* furball = dynamic_cast<MaoQiu*>(child)) {
            furball->forgetWorld();
        }
    }
}
