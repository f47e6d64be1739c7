#include "board/Bubble.h"

#include "board/BoardTags.h"
#include "board/BubbleKind.h"
#include "board/GridGeometry.h"
#include "board/MapLayer.h"
#include "board/MovementEnd.h"
#include "board/NameFormat.h"
#include "board/PhysicsUnits.h"
#include "board/PopBurst.h"
#include "board/Random.h"
#include "board/ShotCandidates.h"
#include "data/SoundControl.h"
#include "data/UpData.h"
#include "field/BubbleDown.h"
#include "rules/RemoveBubbleLogic.h"
#include "stage/CallFunc.h"
#include "stage/DelayTime.h"
#include "stage/Log.h"
#include "stage/Sequence.h"
#include "stage/armature/Armature.h"
#include "stage/physics/ShapeCache.h"

namespace {

// A grid bubble is a full-size ball under gravity; a launcher bubble a smaller, weightless one.
constexpr float kGridRadius = 1.0f;
constexpr float kReadyRadius = 0.5625f;
constexpr float kGridDensity = 1.2f;
constexpr float kSpringFrequency = 2.8f;
// The springs never reach a length limit: far beyond any stretch the field sees.
constexpr float kSpringSlack = 100.0f;
constexpr float kRemoveStep = 0.07f;
constexpr float kTileHitDelay = 0.2f;
constexpr uint16 kHangingCategory = 0x0002;
constexpr uint16 kFallingCategory = 0x0004;
constexpr uint16 kFallingMask = 0xFFFD;
// The picture sits above the bubble's other children; a booster's picture takes the default order.
constexpr int kDisplayZOrder = 2;
constexpr int kBoosterDisplayZOrder = 0;

// A body carries its bubble's picture as user data.
uintptr_t userDataOf(stage::Node* display) {
    return reinterpret_cast<uintptr_t>(display);
}

} // namespace

Bubble* Bubble::create(const LEVELDATA& cell, MapLayer* map) {
    return stage::createAutoreleased<Bubble>(cell, map);
}

Bubble* Bubble::create(const BUBBLE_DATA& type, MapLayer* map) {
    return stage::createAutoreleased<Bubble>(type, map);
}

Bubble* Bubble::createReadyBubble(MapLayer* map) {
    return stage::createAutoreleasedWith<Bubble>(
        [map](Bubble& bubble) { return bubble.initReadyBubble(map); });
}

bool Bubble::init(const LEVELDATA& cell, MapLayer* map) {
    if (!Node::init()) {
        return false;
    }
    type_ = BubbleData::SharedBubbleDate()->GetBubbleDateByKey(cell.key);
    type_.cellI = cell.I;
    type_.cellC = cell.C;
    levelCell_ = cell;
    rowIndex_ = columnIndex_ = -1;
    map_ = map;
    return true;
}

bool Bubble::initReadyBubble(MapLayer* map) {
    if (!Node::init() || !map) {
        return false;
    }
    map_ = map;
    const std::vector<ObjChance> available =
        availableShotTypes(map->grid(), LevelData::getInstance()->getObjChances());
    if (available.empty()) {
        STAGE_LOG_WARN("board", "Level/Level_%d.json: no shot types to load the launcher with",
                       map->getLevel());
        return false;
    }
    const ObjChance& chosen = available[static_cast<std::size_t>(
        randomIndex(static_cast<int>(available.size()), DrawSite::LauncherColour))];
    type_ = BubbleData::SharedBubbleDate()->GetBubbleDateByKey(chosen.Key);
    rowIndex_ = columnIndex_ = -1;
    return true;
}

bool Bubble::init(const BUBBLE_DATA& type, MapLayer* map) {
    if (!Node::init()) {
        return false;
    }
    type_ = type;
    rowIndex_ = columnIndex_ = -1;
    map_ = map;
    return true;
}

Bubble::~Bubble() {
    // The world outlives the bubbles it knows of (the board tells them before it deletes it), so a
    // body left here would keep pointing at this bubble's picture.
    removeBody();
}

int Bubble::getColorNumber() const {
    return std::atoi(type_.color.c_str());
}

std::string Bubble::getAnimationBase() const {
    return type_.nameMode == "1" ? fillNumberPattern(type_.armature, type_.cellC) : type_.armature;
}

// ---------------------------------------------------------------------------------------------
// Physics

void Bubble::initBody(b2World* world, b2Body* anchor, RowCol cell, bool fullSize, int readySlot) {
    fullSize_ = fullSize;
    world_ = world;
    anchor_ = anchor;
    rowIndex_ = cell.row;
    columnIndex_ = cell.col;
    readySlot_ = readySlot;

    if (hasOwnPicture()) {
        standInForMissingAnimation();
        if (changeDisplay(getAnimationBase(), kDisplayZOrder)) {
            playMovement(display_, joinName(getAnimationBase(), "Static"));
        }
        createBody();
        if (display_ && body_) {
            const stage::Vec2 p = toDesign(body_->GetPosition());
            display_->setPosition(p.x, p.y - map_->getFieldOffset());
        }
    }
    if (levelCell_.F != "N" && !levelCell_.F.empty()) {
        addFunction();
    }
}

void Bubble::standInForMissingAnimation() const {
    // Without a look the bubble would get no body: invisible, never shot and never popped, it would
    // leave a level that cannot end. The picture beside its animation file, named after its type,
    // stands in (empty when that is missing too: the bubble is then unseen but still played).
    const std::string name = getAnimationBase();
    stage::ArmatureDataManager& animations = stage::ArmatureDataManager::getInstance();
    if (animations.getArmatureData(name)) {
        return;
    }
    const std::string file =
        type_.nameMode == "1" ? fillNumberPattern(type_.armatureFile, type_.cellC) : type_.armatureFile;
    const std::size_t slash = file.rfind('/');
    const std::string picture =
        (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) + type_.key + ".png";
    if (animations.addStillArmature(name, picture)) {
        STAGE_LOG_WARN("board", "%s: no armature %s (the file is missing or was refused); type %s shows %s",
                       file.c_str(), name.c_str(), type_.key.c_str(), picture.c_str());
    }
}

bool Bubble::isGemCore() const {
    return type_.nameMode == "1" && type_.cellI == 0;
}

bool Bubble::hasOwnPicture() const {
    return type_.nameMode == "0" || isGemCore();
}

bool Bubble::changeDisplay(const std::string& name, int zOrder) {
    stage::Armature* look = stage::Armature::create(name);
    if (!look) {
        return false;
    }
    if (display_) {
        display_->removeFromParent();
    }
    display_ = look;
    display_->setTag(kBubbleDisplayTag);
    addChild(display_, zOrder);
    if (body_) {
        body_->GetUserData().pointer = userDataOf(display_);
    }
    return true;
}

void Bubble::createBody() {
    if (!world_ || body_) {
        return;
    }
    const bool onGrid = !(rowIndex_ == -1 && columnIndex_ == -1);
    const stage::Vec2 p =
        onGrid ? map_->getPosByRowAndCol(rowIndex_, columnIndex_) : map_->getReadyPos(readySlot_);
    // Without its picture (a missing animation, already reported) the bubble stays out of the physics:
    // every body must carry its picture for the contact routing and the board to find it.
    if (!hasOwnPicture() || !display_) {
        return;
    }
    const bool gemCore = isGemCore();

    // Otherwise the physics library's defaults: awake, allowed to sleep, free to turn, not a bullet.
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = toMeters(p);
    def.gravityScale = (fullSize_ || gemCore) ? 1.0f : 0.0f;
    def.userData.pointer = userDataOf(display_);
    body_ = world_->CreateBody(&def);

    if (gemCore) {
        stage::ShapeCache& shapes = stage::ShapeCache::getInstance();
        if (!shapes.addFixturesToBody(body_, "gem")) {
            STAGE_LOG_WARN("board", "box2d/gem.plist: no shape \"gem\"; the gem gets a round body");
        }
        display_->setAnchorPoint(shapes.anchorPointForShape("gem"));
    }
    if (!gemCore || !body_->GetFixtureList()) {
        b2CircleShape circle;
        circle.m_radius = fullSize_ ? kGridRadius : kReadyRadius;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.friction = 0.0f;
        fixture.density = fullSize_ ? kGridDensity : 0.0f;
        fixture.restitution = fullSize_ ? 0.0f : 1.0f;
        fixture.isSensor = false;
        fixture.filter.categoryBits = kHangingCategory;
        fixture.filter.maskBits = 0xFFFF;
        fixture.filter.groupIndex = 0;
        body_->CreateFixture(&fixture);
    }
    if (body_->GetMass() == 0.0f) {
        // A dynamic body without density has no mass in this physics version and would pass
        // through the walls; the launcher bubbles are made to weigh one unit, as they always did.
        b2MassData mass;
        mass.mass = 1.0f;
        mass.center.SetZero();
        mass.I = 0.0f;
        body_->SetMassData(&mass);
    }
    display_->setPosition(p);
    addJoint(p);
}

void Bubble::addJoint(const stage::Vec2& p) {
    if (!body_ || !anchor_) {
        return;
    }
    hasJoints_ = true;
    const b2Vec2 anchorPoint = toMeters(p);
    const b2Vec2 centre = body_->GetWorldCenter();
    // Four crossed springs hold the bubble at its point and let it swing back when pushed.
    const float offsets[4][2] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
    for (const auto& o : offsets) {
        b2DistanceJointDef def;
        def.Initialize(anchor_, body_, b2Vec2(anchorPoint.x + 0.2f * o[0], anchorPoint.y + 0.2f * o[1]),
                       b2Vec2(centre.x + 0.1f * o[0], centre.y + 0.1f * o[1]));
        def.collideConnected = true;
        // A spring, not a rod: no length limits, only the pull towards the rest length.
        def.minLength = 0.0f;
        def.maxLength = kSpringSlack;
        b2LinearStiffness(def.stiffness, def.damping, kSpringFrequency, 0.0f, anchor_, body_);
        world_->CreateJoint(&def);
    }
}

void Bubble::removeJoint() {
    if (!body_) {
        return;
    }
    for (b2JointEdge* edge = body_->GetJointList(); edge;) {
        b2Joint* joint = edge->joint;
        edge = edge->next;
        world_->DestroyJoint(joint);
    }
}

void Bubble::removeBody() {
    if (body_ && world_) {
        world_->DestroyBody(body_);
    }
    body_ = nullptr;
}

void Bubble::forgetWorld() {
    body_ = nullptr;
    world_ = nullptr;
    anchor_ = nullptr;
}

void Bubble::concealBody() {
    if (!body_) {
        return;
    }
    removeJoint();
    removeBody();
    isShow_ = false;
    setPicturesVisible(false);
}

void Bubble::showBody() {
    if (body_) {
        return;
    }
    setPicturesVisible(true);
    showBody2();
}

void Bubble::showBody2() {
    if (body_) {
        return;
    }
    isShow_ = true;
    fullSize_ = true;
    createBody();
}

void Bubble::setPicturesVisible(bool visible) {
    if (display_) {
        display_->setVisible(visible);
    }
    if (cover_) {
        cover_->setVisible(visible);
    }
}

void Bubble::setRowColIndex(int row, int col) {
    rowIndex_ = row;
    columnIndex_ = col;
}

int Bubble::getBoardRow() const {
    return map_ ? map_->grid().firstEmptyRow() : 0;
}

// ---------------------------------------------------------------------------------------------
// Animations

void Bubble::playRound() {
    if (!isHuoQiuMoving_) {
        playMovement(display_, joinName(getAnimationBase(), "Round"));
    }
}

void Bubble::playMoving() {
    isHuoQiuMoving_ = true;
    isMoving_ = true;
    playMovement(display_, joinName(getAnimationBase(), "Moving"));
}

void Bubble::playArmature(const char* suffix) {
    if (isHuoQiuMoving_ || !display_) {
        return;
    }
    stage::ArmatureAnimation* animation = display_->getAnimation();
    animation->play(joinName(getAnimationBase(), suffix));
    // The idle animation follows once the one-off has ended, unless the shot was fired meanwhile.
    animation->setMovementEventCallFunc(
        [this](stage::Armature* armature, stage::MovementEventType type, const std::string&) {
            if (!isMovementEnd(static_cast<int>(type)) || isHuoQiuMoving_) {
                return;
            }
            const std::string idle = joinName(getAnimationBase(), "Static");
            armature->getAnimation()->setMovementEventCallFunc(nullptr);
            armature->getAnimation()->play(idle);
        });
}

void Bubble::playHit() {
    playThenIdle(display_, "heidong_Hit", "heidong_Static01");
}

void Bubble::playHit01() {
    playThenIdle(display_, "heidong_Hit01", "heidong_Static02");
}

bool Bubble::reduceLife() {
    if (lefe_ == 1) {
        return false;
    }
    const int before = lefe_;
    --lefe_;
    if (before == 3 && lefe_ == 2) {
        playHit();
    }
    if (lefe_ == 1) {
        playHit01();
    }
    return true;
}

void Bubble::changeBaoshiColor(int c) {
    type_.cellC = c;
    // Without the new colour's animation the gem keeps its old picture (its colour number changes).
    changeDisplay(fillNumberPattern(type_.armature, c), kDisplayZOrder);
}

void Bubble::addFunction() {
    isFunction_ = true;
    const Up_Ddata cover = UpData::SharedUpDate()->GetUpDateByKey(levelCell_.F);
    if (!display_) {
        return;
    }
    cover_ = stage::Armature::create(cover.armature);
    if (cover_) {
        cover_->setTag(kCloudCoverTag);
        display_->addChild(cover_, 6000);
    }
}

void Bubble::removeYunduo() {
    if (!isFunction_) {
        return;
    }
    isFunction_ = false;
    playMovement(cover_, "yunduo_Remove");
}

// ---------------------------------------------------------------------------------------------
// Boosters

void Bubble::changeToBooster(Booster booster, const char* name) {
    // A launcher bubble without a body (damaged data) takes no booster.
    if (!body_) {
        return;
    }
    // A booster whose animation is missing keeps the bubble's own picture.
    changeDisplay(name, kBoosterDisplayZOrder);
    type_.armature = name;
    isHuoQiu_ = booster == Booster::HuoQiu;
    isZhaDan_ = booster == Booster::ZhaDan;
    isCaiQiu_ = booster == Booster::CaiQiu;
    // A fireball flies through the field; the other two stop at what they touch.
    if (b2Fixture* fixture = body_->GetFixtureList()) {
        fixture->SetSensor(isHuoQiu_);
    }
    playRound();
    isSkill_ = true;
    if (booster != Booster::CaiQiu) {
        setZOrder(5001);
    }
}

void Bubble::changeToHuoQiu() {
    changeToBooster(Booster::HuoQiu, "fireball");
}
void Bubble::changeToZhaDan() {
    changeToBooster(Booster::ZhaDan, "zhadan");
}
void Bubble::changeToCaiQiu() {
    changeToBooster(Booster::CaiQiu, "caiqiu");
}

// ---------------------------------------------------------------------------------------------
// Leaving the board

stage::Vec2 Bubble::drawnCellPosition() const {
    // A shot popped before it attached has no cell: it pops where it is.
    if (rowIndex_ == -1 && display_) {
        return display_->getPosition();
    }
    return map_->getDrawnPosByRowAndCol(rowIndex_, columnIndex_);
}

void Bubble::removeBubble() {
    // A bubble is removed once: waiting for its turn, or already past it (its turn would not come
    // again, and the board would wait for it for ever).
    if (isWaitRemove_ || isRemoveBack_) {
        return;
    }
    map_->delegate().sureRemoveBubble(this);
    if (display_) {
        display_->setPosition(drawnCellPosition());
    }
    if (map_->getGoalKind() == 0) {
        if (BubbleDown* item = map_->grid().itemAt(rowIndex_, columnIndex_)) {
            item->runAction(stage::Sequence::create({stage::DelayTime::create(kTileHitDelay),
                                                     stage::CallFunc::create([item] { item->playHit(); })}));
        }
    }
    isWaitRemove_ = true;
    runAction(
        stage::Sequence::create({stage::DelayTime::create(static_cast<float>(iRemoveIndex_) * kRemoveStep),
                                 stage::CallFunc::create([this] { removeBubbleCallback(); })}));
}

void Bubble::removeBubbleCallback() {
    if (isRemoveBack_) {
        return;
    }
    if (display_) {
        display_->setPosition(drawnCellPosition());
    }
    isRemoveBack_ = true;
    RemoveBubbleLogic* rules = map_->getRuleLogic();
    if (rules) {
        rules->checkRoundBall(this);
    }
    BoardDelegate& level = map_->delegate();
    if (display_) {
        const stage::Vec2 at = display_->getPosition() + stage::Vec2{0.0f, map_->getFieldOffset()};
        switch (type_.kind) {
        case kKindPlain:
            level.addBubbleScore(5, at, this);
            level.musicBubbleRemove();
            break;
        case kKindAir:
            level.addBubbleScore(20, at, this);
            level.musicBubbleRemove();
            break;
        case kKindLightning:
            level.musicLightBubbleSpark();
            break;
        case kKindStone:
            level.musicRockRemove();
            break;
        case kKindBlackHole:
            level.addBubbleScore(300, at, this);
            level.musicBlackHoleBlast();
            break;
        default:
            break;
        }
    }
    if (isZhaDan_) {
        level.musicBombExplode();
    }
    if (isHuoQiu_) {
        level.musicFlameBubble();
    }
    if (rowIndex_ != -1 && body_) {
        body_->SetTransform(toMeters(map_->getPosByRowAndCol(rowIndex_, columnIndex_)), 0.0f);
    }
    isWaitRemove_ = false;
    isRemoving_ = true;
    if (type_.kind == kKindLightning) {
        isShanDianRemoving_ = true;
    } else {
        removeBody();
    }
    if (!display_) {
        removeFromParent();
        return;
    }
    // Keep the bubble alive through the rule calls below, which may start other removals.
    stage::RefPtr<Bubble> keep(this);
    if (type_.kind == kKindLightning && rules) {
        rules->checkLightningBall(this);
        rules->FallBubble(rules->checkFallBubble());
    }
    display_->setPosition(drawnCellPosition());
    if (isFunction_) {
        playMovement(cover_, "yunduo_Remove");
    }
    if (type_.armature == "cat") {
        SoundControl::sharedSoundControl()->playEffect("catsave");
    }
    if (type_.kind == kKindGem) {
        level.musicGemBreak();
    }
    display_->getAnimation()->setFrameEventCallFunc(
        [this](stage::Bone*, const std::string&, int, int) { map_->delegate().showRemoveBubble(this); });
    setTag(kRemovingBubbleTag);
    playPopBurst(map_, map_->convertToNodeSpace(convertToWorldSpace(display_->getPosition())),
                 popBurstColour(type_.color));
    playOrRemove(joinName(getAnimationBase(), "Remove"));
}

void Bubble::playOrRemove(const std::string& movement) {
    const bool playing = playThen(display_, movement, [this](stage::Armature*) {
        removeBody();
        removeFromParent();
    });
    if (!playing) {
        // Without its removal movement nothing would ever report the end: go at once rather than
        // leave the board waiting for it.
        // A stand-in for a missing animation has no movements at all, and has been reported once.
        if (display_ && !display_->getArmatureData().movements.empty()) {
            STAGE_LOG_WARN("board", "%s: armature has no movement %s", display_->getArmatureName().c_str(),
                           movement.c_str());
        }
        removeBody();
        removeFromParent();
    }
}

void Bubble::removeBubble2() {
    isRemoving_ = true;
    if (type_.kind == kKindLightning) {
        isShanDianRemoving_ = true;
    }
    removeBody();
    removeFromParent();
}

void Bubble::removeBooster(const char* removal) {
    removeBody();
    map_->delegate().showRemoveBubble(this);
    playOrRemove(removal);
}

void Bubble::removeHuoQiu() {
    isRemoving_ = true;
    map_->delegate().musicFlameBubble();
    removeBooster("fireball_Remove");
}

void Bubble::removeZhaDan() {
    isRemoving_ = true;
    map_->delegate().musicBombExplode();
    removeBooster("zhadan_Remove");
}

void Bubble::removeCaiQiu() {
    isRemove_ = true;
    removeBooster("caiqiu_Remove");
}

void Bubble::becomeFalling(float density, float friction) {
    isFall_ = true;
    isRemoving_ = true;
    removeJoint();
    removeYunduo();
    if (!body_) {
        return;
    }
    for (b2Fixture* fixture = body_->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        b2Filter filter;
        filter.categoryBits = kFallingCategory;
        filter.maskBits = kFallingMask;
        filter.groupIndex = 0;
        fixture->SetFilterData(filter);
        // The mass is left as it was: the heavier density only weighs in at the jars' contacts.
        fixture->SetDensity(density);
        fixture->SetRestitution(0.6f);
        fixture->SetFriction(friction);
    }
}

void Bubble::fallBubble() {
    becomeFalling(100.0f, 10.8f);
    if (!body_ || body_->GetType() != b2_dynamicBody) {
        return;
    }
    const b2Vec2 centre = body_->GetWorldCenter();
    const float u1 = uniformRandom(DrawSite::FallPushLeft);
    const float u2 = uniformRandom(DrawSite::FallPushRight);
    const float u3 = uniformRandom(DrawSite::FallDrop);
    const float u4 = uniformRandom(DrawSite::FallSpin);
    body_->ApplyLinearImpulse(b2Vec2(-20.0f * u1, 0.0f), centre, true);
    body_->ApplyLinearImpulse(b2Vec2(20.0f * u2, 0.0f), centre, true);
    body_->ApplyLinearImpulse(b2Vec2(0.0f, -30.0f - 20.0f * u3), centre, true);
    body_->SetAngularVelocity(5.0f * u4);
}

void Bubble::fallBubble2() {
    becomeFalling(1000.0f, 5.8f);
}
