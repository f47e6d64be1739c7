/*
 * Implements one furball: an empty holder sprite at a fixed slot position, a static circle body
 * pointing to that holder, and an armature that is swapped when the level changes. A contact leads
 * from the body to the holder and, through ofHolder, to the furball, whose addScore pays the
 * bubble that hit it. The body is destroyed by removeMaoQiu or the destructor, unless forgetWorld
 * has dropped the pointers first.
 */
#include "field/MaoQiu.h"

#include "board/BoardTags.h"
#include "board/Bubble.h"
#include "board/MapLayer.h"
#include "board/MovementEnd.h"
#include "board/NameFormat.h"
#include "board/PhysicsUnits.h"
#include "rules/RemoveBubbleLogic.h"
#include "stage/Log.h"
#include "stage/Sprite.h"
#include "stage/armature/Armature.h"

namespace {

constexpr float kRadius = 0.375f;
// Points per hit by level, for a small combo and for a combo above 4.
constexpr int kPoints[3][2] = {{10, 25}, {25, 50}, {50, 100}};
constexpr const char* kArmatures[3] = {"maoqiu_lan", "maoqiu_huang", "maoqiu_hong"};

} // namespace

MaoQiu* MaoQiu::create(int slot, MapLayer* map) {
    return stage::createAutoreleased<MaoQiu>(slot, map);
}

stage::Vec2 MaoQiu::slotPosition(int slot) {
    static const stage::Vec2 kSlots[6] = {{100, 300}, {210, 250}, {250, 340},
                                          {470, 250}, {540, 350}, {620, 260}};
    return slot >= 0 && slot < 6 ? kSlots[slot] : stage::Vec2{};
}

void MaoQiu::preloadPictures() {
    for (const char* name : kArmatures) {
        // The cache keeps the pictures for the level; the armature itself is not needed.
        (void)stage::Armature::create(name);
    }
}

bool MaoQiu::init(int slot, MapLayer* map) {
    if (!Node::init() || !map || slot < 0 || slot >= 6) {
        return false;
    }
    map_ = map;
    world_ = map->getWorld();
    slot_ = slot;
    level_ = 1;
    index_ = -1;
    const stage::Vec2 p = slotPosition(slot);
    holder_ = stage::Sprite::create();
    holder_->setTag(kFurballHolderTag);
    holder_->setPosition(p);
    addChild(holder_);

    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toMeters(p);
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<stage::Node*>(holder_));
    body_ = world_->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = kRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.2f;
    fixture.friction = 0.0f;
    fixture.restitution = 0.8f;
    // Box2D lets two fixtures collide only if each one's mask accepts the other's category; this
    // mask accepts every category except 0x0002.
    fixture.filter.categoryBits = 0x0004;
    fixture.filter.maskBits = 0xFFFD;
    body_->CreateFixture(&fixture);

    setArmature(kArmatures[0], "Add");
    return true;
}

MaoQiu::~MaoQiu() {
    removeBody();
}

MaoQiu* MaoQiu::ofHolder(const stage::Node* node) {
    if (!node || node->getTag() != kFurballHolderTag) {
        return nullptr;
    }
    return dynamic_cast<MaoQiu*>(node->getParent());
}

void MaoQiu::setArmature(const char* name, const char* appear) {
    if (armature_) {
        armature_->removeFromParent();
        armature_ = nullptr;
    }
    // The name must be set before playArmature, which builds the movement names from it.
    armatureName_ = name;
    armature_ = stage::Armature::create(name);
    if (armature_) {
        holder_->addChild(armature_, 2);
    }
    playArmature(appear);
}

void MaoQiu::playArmature(const char* action) {
    // When the action cannot be played the furball goes straight to its idle movement, so it does
    // not stand still.
    if (!playThenIdle(armature_, joinName(armatureName_, action), joinName(armatureName_, "Static")) &&
        armature_) {
        armature_->getAnimation()->play(joinName(armatureName_, "Static"));
    }
}

void MaoQiu::addScore(Bubble* bubble) {
    if (!bubble) {
        return;
    }
    // The bubble counts its own furball hits, and the count rises first so that the first hit pays
    // once, not zero times.
    bubble->setNum(bubble->getNum() + 1);
    const int combo = map_->getRuleLogic() ? map_->getRuleLogic()->getComboCount() : 0;
    const int level = level_ < 1 ? 1 : (level_ > 3 ? 3 : level_);
    // A fourth hit on a level 2 furball at combo 5 gives 50 * 4 = 200, doubled below to 400; a
    // first hit at level 1 without a combo gives 10.
    int points = kPoints[level - 1][combo > 4 ? 1 : 0] * bubble->getNum();
    if (bubble->getNum() > 3) {
        points *= 2;
    }
    map_->delegate().addBigBubbleScore(points, holder_->getPosition());
    map_->delegate().musicCollideMao(this);
    playHit();
}

void MaoQiu::addLevel() {
    if (level_ >= 3) {
        return;
    }
    ++level_;
    setArmature(kArmatures[level_ - 1], "Add");
}

void MaoQiu::changeToHong() {
    level_ = 3;
    setArmature(kArmatures[2], "Add02");
}

void MaoQiu::playHit() {
    playArmature("Hit");
}

void MaoQiu::removeMaoQiu() {
    // The body goes before the animation starts, so bubbles no longer bounce off a furball that is
    // disappearing.
    removeBody();
    const bool playing = playThen(armature_, joinName(armatureName_, "Remove"),
                                  [this](stage::Armature*) { removeFromParent(); });
    if (!playing) {
        removeFromParent();
    }
}

void MaoQiu::removeBody() {
    if (body_ && world_) {
        world_->DestroyBody(body_);
    }
    body_ = nullptr;
}

// Only drops the pointers, destroying nothing; removeBody, called later by the destructor, then
// leaves the vanished world alone.
void MaoQiu::forgetWorld() {
    body_ = nullptr;
    world_ = nullptr;
}
