/*
 * Builds and runs one level's playing board: it owns the physics world, the bubble grid, the
 * launcher and the layers that scroll the field, apply the rules and draw the aim line. init must
 * succeed before anything else is used, because the frame and touch code dereference those layers
 * without checks. Each frame steps the physics first, then lets the field, rules, aim line and
 * launcher react to the result. A touch sets the aim point, a move updates it, and a release
 * either fires the loaded bubble by giving its body a velocity or asks the launcher for a swap.
 * Grid cells, drawn pictures and physics bodies use different coordinates, so the helpers here
 * convert between them with the field offset, the board origin and the physics ratio.
 */
#include "board/MapLayer.h"

#include "board/BoardPhysics.h"
#include "board/BoardTags.h"
#include "board/Bubble.h"
#include "board/BubbleKind.h"
#include "board/ContactListener.h"
#include "board/GridGeometry.h"
#include "board/LineContainer.h"
#include "board/PhysicsUnits.h"
#include "board/PopBurst.h"
#include "board/ShotChecks.h"
#include "data/BubbleData.h"
#include "data/GlobalData.h"
#include "data/LevelData.h"
#include "field/DownBubbleLayer.h"
#include "field/MoveBubbleLayer.h"
#include "rules/RemoveBubbleLogic.h"
#include "stage/DelayTime.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Sprite.h"
#include "stage/Touch.h"
#include "stage/armature/Armature.h"
#include "stage/physics/ShapeCache.h"

#include <algorithm>
#include <cmath>

namespace {

// With side bars the screen is less tall for its width, so the scrolling band keeps the field's
// lowest bubble 0.1 of the height higher than on a tall screen and the rows above it went under the
// top panel. The board is drawn this much lower there: the rows come back into view while the band
// itself is unchanged, and the jars at the bottom stay whole (about 96 units lie under them).
constexpr float kSideBarDrop = 80.0f;

constexpr const char* kShapeFiles[] = {
    "box2d/bubble.plist",
    "box2d/gem.plist",
    "box2d/jar_gold.plist",
    "box2d/jar_green.plist",
    "box2d/jar_purple.plist",
    "box2d/jar_gold_collide.plist",
    "box2d/jar_green_collide.plist",
    "box2d/jar_purple_collide.plist",
};

// Board-space height of the launcher picture's centre. getReadyPos measures the slots from it, so
// the loaded bubble sits at 300 + 44 = 344.
constexpr float kLauncherY = 300.0f;
// The aim is too flat when it points less than about 14 degrees above the horizontal.
constexpr float kFlatAim = 0.97f;
// A moving finger must be at least this far above slot 1 to change the aim: 344 + 30 = 374. Lower
// moves leave the last line standing.
constexpr float kMoveLineMargin = 30.0f;
// A release fires when it is more than this far above slot 1, so above 344 + 50 = 394. That is
// stricter than the aiming limit: between 374 and 394 the line still follows the finger, but
// letting go there does not shoot.
constexpr float kFireMargin = 50.0f;
constexpr float kSettleWait = 0.2f;

stage::Sprite* spriteOrEmpty(const char* path) {
    if (stage::Sprite* sprite = stage::Sprite::create(path)) {
        return sprite;
    }
    // The board still works without the picture; only the look is missing.
    STAGE_LOG_WARN("board", "%s: picture missing, drawn as nothing", path);
    return stage::Sprite::create();
}

} // namespace

MapLayer* MapLayer::create(int level, LevelScene* scene, std::unique_ptr<b2World> world) {
    return stage::createAutoreleased<MapLayer>(level, scene, std::move(world));
}

// The delegate starts as the silent one and setDelegate turns null back into it, so delegate_ can
// be called anywhere without a null check.
MapLayer::MapLayer()
    : grid_(stage::Director::getInstance().getWinSize().height), launcher_(*this),
      delegate_(&silentBoardDelegate()) {}

MapLayer::~MapLayer() {
    // The bubbles and furballs outlive this destructor (the scene graph frees them next): tell them
    // their world is going so that none of them touches it afterwards.
    forgetWorldEverywhere();
    // The world has already been told to drop this listener, so freeing it first leaves no
    // dangling pointer in the world.
    contactListener_.reset();
    world_.reset();
}

// Must run while the world still exists, since it finds the bubbles by walking the world's body
// list. Bodies that belong to no bubble, such as walls and anchors, are skipped.
void MapLayer::forgetWorldEverywhere() {
    if (world_) {
        for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
            if (Bubble* bubble = ContactListener::bubbleOf(body)) {
                bubble->forgetWorld();
            }
        }
        if (downLayer_) {
            downLayer_->forgetWorld();
        }
        world_->SetContactListener(nullptr);
        world_->SetDestructionListener(nullptr);
    }
}

bool MapLayer::init(int level, LevelScene* scene, std::unique_ptr<b2World> world) {
    if (!Layer::init() || !world) {
        return false;
    }
    world_ = std::move(world);
    level_ = level;
    scene_ = scene;
    // -1, -1 stands for no cell until setAttachCellFromNode stores a real one.
    attachCell_ = stage::Size{-1.0f, -1.0f};

    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    GlobalData* global = GlobalData::sharedGlobalData();
    const bool sideBars = global->getIsSideBar();
    playAreaWidth_ = sideBars ? global->getPlayAreaWidth() : visible.width;
    // Centres the playing area on a screen with side bars: a visible width of 1000 and a play area
    // of 720 give 500 - 360 = 140. Without side bars the board starts at the left edge.
    sideBarShift_ = sideBars ? visible.width / 2 - global->getPlayAreaWidth() / 2 : 0.0f;

    bubbleContainer_ = stage::Layer::create();
    addChild(bubbleContainer_, kGridBubbleZOrder);

    stage::ShapeCache& shapes = stage::ShapeCache::getInstance();
    // The shape cache is shared, so shapes left by an earlier board are dropped before this
    // level's files are loaded.
    shapes.removeAll();
    if (!LevelData::getInstance()->InitLveleData(level)) {
        return false; // the level file has been reported; the world goes with this board
    }
    goalKind_ = LevelData::getInstance()->getGoalType();
    for (const char* file : kShapeFiles) {
        if (!shapes.addShapesWithFile(file)) {
            // The cache has said what is wrong; bodies of that shape fall back to circles.
        }
    }

    // Needs world_ and playAreaWidth_, both set above, because the top bar is centred on the play
    // area.
    initBox2d();

    launcherSprite_ = spriteOrEmpty("UI/GameUI/transmit1.png");
    launcherSprite_->setPosition(playAreaWidth_ / 2, kLauncherY);
    addChild(launcherSprite_);

    moveLayer_ = MoveBubbleLayer::create(this);
    if (!moveLayer_) {
        return false; // the world goes with this board
    }
    addChild(moveLayer_, 2);
    ruleLogic_ = RemoveBubbleLogic::create(this);
    addChild(ruleLogic_);
    lineContainer_ = LineContainer::create();
    lineContainer_->SetMapLayer(this);
    addChild(lineContainer_);
    if (sideBars) {
        setPosition(sideBarShift_, -kSideBarDrop);
    }
    return true;
}

// The panel's lower edge in board space. Subtracting the origin matters when the board is lowered:
// with a height of 1280, a panel of 100 and an origin y of -80, the edge is at 1280 - 100 + 80 =
// 1260.
float MapLayer::getPanelBottom() const {
    return stage::Director::getInstance().getVisibleSize().height - delegate_->getUpPannelSize().height -
           getBoardOrigin().y;
}

void MapLayer::setDelegate(BoardDelegate* delegate) {
    delegate_ = delegate ? delegate : &silentBoardDelegate();
}

void MapLayer::initBox2d() {
    contactListener_ = std::make_unique<ContactListener>();
    contactListener_->SetMapLayer(this);
    world_->SetContactListener(contactListener_.get());
    world_->SetDestructionListener(contactListener_.get());

    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    // The grid and the launcher hang from separate anchors. addGridBubble passes the grid anchor
    // to each bubble it places, and the top bar is built against that same anchor.
    gridAnchor_ = createAnchorBody(*world_, visible);
    launcherAnchor_ = createAnchorBody(*world_, visible);

    stage::Sprite* bar = spriteOrEmpty("top.png");
    bar->setTag(kTopBarTag);
    addChild(bar);
    const float windowHeight = std::floor(stage::Director::getInstance().getWinSize().height);
    // Box2D works in its own units, so design units are divided by kPtmRatio. The bar sits half a
    // physics unit above the window's top edge.
    topBar_ = createTopBar(*world_, *gridAnchor_, playAreaWidth_ / 2 / kPtmRatio,
                           windowHeight / kPtmRatio + 0.5f, (visible.width - 10.0f) / 64.0f, bar);
    world_->SetAllowSleeping(true);
}

// The flag makes repeated calls harmless; a second run would add a duplicate set of walls and
// markers.
void MapLayer::setBroundBox() {
    if (wallsBuilt_) {
        return;
    }
    wallsBuilt_ = true;
    const stage::Size win = stage::Director::getInstance().getWinSize();
    stage::Sprite* left = stage::Sprite::create();
    stage::Sprite* right = stage::Sprite::create();
    left->setTag(kWallMarkerTag);
    right->setTag(kWallMarkerTag);
    addChild(left);
    addChild(right);
    createWalls(*world_, std::floor(win.width) / kPtmRatio, playAreaWidth_ / kPtmRatio,
                std::floor(win.height) / kPtmRatio, left, right);
}

// If creation fails, downLayer_ stays null, so a later call tries again and forgetWorldEverywhere
// skips the layer.
void MapLayer::initDownLayer() {
    if (downLayer_) {
        return;
    }
    downLayer_ = DownBubbleLayer::create(this);
    if (downLayer_) {
        addChild(downLayer_);
    }
}

// The node passed in is a child of the bubble, so the bubble is looked up as its parent. A null
// node or a parent of another type is ignored.
void MapLayer::movecallBack(stage::Node* node) {
    if (Bubble* bubble = dynamic_cast<Bubble*>(node ? node->getParent() : nullptr)) {
        bubble->playRound();
    }
}

// Ends the bubble's move into its slot, then starts a short tagged delay on it, so that code
// looking for that tag still finds an action for 0.2 seconds after arrival.
void MapLayer::moveEndcallBack(stage::Node* node) {
    if (Bubble* bubble = dynamic_cast<Bubble*>(node ? node->getParent() : nullptr)) {
        bubble->setIsReadyMove(false);
        stage::Action* wait = bubble->runAction(stage::DelayTime::create(kSettleWait));
        wait->setTag(kLauncherMoveActionTag);
    }
}

// getPosByRowAndCol includes the field offset. Taking it off gives the position inside the bubble
// container, which is itself moved by that offset; using the other value there would count the
// scroll twice.
stage::Vec2 MapLayer::getDrawnPosByRowAndCol(int row, int col) const {
    const stage::Vec2 p = getPosByRowAndCol(row, col);
    return {p.x, p.y - getFieldOffset()};
}

// The body is created before the bubble joins the scene and the grid. The bubble goes into both
// the cell table and the list, and getAimObstacles walks the list.
void MapLayer::addGridBubble(Bubble* bubble, RowCol cell) {
    bubble->initBody(world_.get(), gridAnchor_, cell, true, 2);
    bubbleContainer_->addChild(bubble, kGridBubbleZOrder);
    grid_.setBubble(cell.row, cell.col, bubble);
    grid_.addToList(bubble);
}

// A null node leaves the previously stored cell unchanged.
void MapLayer::setAttachCellFromNode(const stage::Node* node) {
    if (!node) {
        return;
    }
    const stage::Vec2 p = node->getPosition();
    attachCell_ = GetRowColByPos(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Returns board-space points for the bubbles that can stop a shot. Air cells and bubbles without
// joints are left out. The list is a snapshot, so it has to be built again once the field scrolls
// or changes.
std::vector<stage::Vec2> MapLayer::getAimObstacles() const {
    std::vector<stage::Vec2> obstacles;
    // Pictures are drawn in the bubble container, which the scrolling moves by the field offset.
    const stage::Vec2 field{0.0f, getFieldOffset()};
    std::vector<RowCol> around;
    for (const Bubble* bubble : grid_.bubbles()) {
        if (bubble->getData().kind == kKindAir || !bubble->hasJoints()) {
            continue;
        }
        if (const stage::Node* display = bubble->getDisplayNode()) {
            obstacles.push_back(display->getPosition() + field);
        }
        // Gems and multi-part bubbles are bigger than their cell: their ring keeps the line off too.
        if (bubble->getData().armatureFileCount > 0 || bubble->getData().kind == kKindGem) {
            around.clear();
            GetAround(bubble->getRowIndex(), bubble->getColumnIndex(), around);
            for (const RowCol& cell : around) {
                // Unlike the picture positions above, these cell centres already contain the field
                // offset, so it is not added again.
                obstacles.push_back(getPosByRowAndCol(cell.row, cell.col));
            }
        }
    }
    return obstacles;
}

// A distance of exactly kClearanceRadius counts as clear, and so does an empty list. With an
// obstacle at (100, 100), the point (151, 100) is 51 away and blocked, while (152, 100) is 52 away
// and clear.
bool MapLayer::isClearOf(const std::vector<stage::Vec2>& obstacles, int x, int y) {
    const stage::Vec2 point{static_cast<float>(x), static_cast<float>(y)};
    return std::none_of(obstacles.begin(), obstacles.end(),
                        [&](const stage::Vec2& p) { return p.distance(point) < kClearanceRadius; });
}

// Collects the obstacles anew on each call. To test many points in one frame, fetch the list once
// and call isClearOf, as the aim line does.
bool MapLayer::GetRowColIsNullByPos(int x, int y) const {
    return isClearOf(getAimObstacles(), x, y);
}

// Slots are offsets from the launcher picture, partly scaled by its width. For a width of 200,
// slot 2 lies 49 right of the centre and slot 10 lies 57 left. An unknown slot, or a launcher not
// yet built, gives the default point.
stage::Vec2 MapLayer::getReadyPos(int slot) const {
    if (!launcherSprite_) {
        return {};
    }
    const stage::Vec2 l = launcherSprite_->getPosition();
    const float w = launcherSprite_->getContentSize().width;
    switch (slot) {
    case 1:
        return {l.x, l.y + 44.0f};
    case 2:
        return {l.x + 0.25f * w - 1.0f, l.y - 42.0f};
    case 10:
        return {l.x - 0.25f * w - 7.0f, l.y - 20.0f};
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------------------------
// The frame

void MapLayer::onEnter() {
    Layer::onEnter();
    // The screen before purged the texture cache on its way out, after this board was built.
    preloadPopBurst();
}

void MapLayer::update(float dt) {
    // Box2D locks the world during Step, so bodies cannot be created or destroyed from contact
    // callbacks. Work that changes bodies belongs in the passes after this line.
    world_->Step(dt, 12, 1);
    const BodyPassResult pass = runBodyPass(*this);
    removeShotsLeavingField(*this, pass);
    // Kept for onTouchBegan, which refuses a new aim while the field scrolls and bubbles are still
    // moving.
    bubblesMoving_ = pass.anyMoving;
    moveLayer_->update(dt);
    ruleLogic_->update(dt);
    lineContainer_->upLine();
    upExchangeReadyBubble(dt);
    upReadyBubble(dt);
}

// ---------------------------------------------------------------------------------------------
// Touches

bool MapLayer::canAim() const {
    return setUpFinished_ && !launcher_.getLauncherBusy() && launcher_.getCurrentShot() &&
           launcher_.getIsLauncherReady();
}

// Touches arrive in screen space. Taking off the board origin makes them comparable with slot and
// bubble positions even when side bars shift the board.
stage::Vec2 MapLayer::touchPoint(const stage::Touch* touch) const {
    return touch->getLocation() - getBoardOrigin();
}

namespace {

// B: where the loaded bubble's body is, in design units.
stage::Vec2 shotPoint(const MapLayer& map) {
    const Bubble* shot = map.launcher().getCurrentShot();
    if (shot && shot->GetBody()) {
        return toDesign(shot->GetBody()->GetPosition());
    }
    return map.getReadyPos(1);
}

} // namespace

void MapLayer::updateAim(const stage::Vec2& point) {
    const stage::Vec2 b = shotPoint(*this);
    const float dx = b.x - point.x;
    const float d = b.distance(point);
    lineContainer_->setCuePoint(point);
    lineContainer_->setDrawing(true);
    // Hides the line for an aim that is too flat or below the bubble; the cue point is stored
    // regardless. From (360, 344) to (660, 404) the distance is about 306 and 300 / 306 is about
    // 0.98, above 0.97, so nothing is drawn. Testing d first avoids dividing by zero.
    if ((d > 0.0f && std::fabs(dx) / d > kFlatAim) || b.y - point.y > 0.0f) {
        lineContainer_->setDrawing(false);
    }
}

bool MapLayer::onTouchBegan(stage::Touch* touch) {
    if (touch->getId() > 0) {
        return false;
    }
    if (!moveLayer_->getIntroDone()) {
        // Touching during the intro speeds up the scrolling: a step of 0.1 becomes 0.55.
        // onTouchEnded puts it back to 0.1.
        moveLayer_->setStep(moveLayer_->getStep() * 5.5f);
    }
    if (!canAim()) {
        return true;
    }
    if (moveLayer_->getIsMoving() && bubblesMoving_) {
        return false;
    }
    updateAim(touchPoint(touch));
    return true;
}

void MapLayer::onTouchMoved(stage::Touch* touch) {
    if (!canAim()) {
        return;
    }
    const stage::Vec2 p = touchPoint(touch);
    if (p.y < getReadyPos(1).y + kMoveLineMargin) {
        return;
    }
    updateAim(p);
}

bool MapLayer::tryFire(const stage::Vec2& point) {
    Bubble* shot = launcher_.getCurrentShot();
    const stage::Vec2 b = shotPoint(*this);
    const float dx = b.x - point.x;
    const float dy = b.y - point.y;
    const float d = b.distance(point);
    // dx and dy run from the finger to the bubble, so this angle points away from the target and
    // the velocity below is negated. For a finger straight above, dy is negative, the angle is -90
    // degrees and the shot leaves with (0, +kShotSpeed).
    const float a = std::atan2(dy, dx);
    if (!(d > 0.0f && std::fabs(dx) / d < kFlatAim && dy < 0.0f)) {
        return false;
    }
    STAGE_LOG_DEBUG("board", "mousePt.y %f getReadyPos(1).y %f", static_cast<double>(point.y),
                    static_cast<double>(getReadyPos(1).y + kFireMargin));
    // A shot needs one left: the launcher may still show a bubble after the last one flew.
    if (shot->getIsMoving() || point.y <= getReadyPos(1).y + kFireMargin || !setUpFinished_ ||
        levelCompleted_ || delegate_->isGameWin() || delegate_->getLaveBubbleNum() < 1) {
        return false;
    }
    shot->playArmature("Static");
    // The launcher spring must go before the velocity is set, or it would pull the shot back.
    shot->removeJoint();
    shot->playMoving();
    shot->setIsMoving(true);
    if (b2Body* body = shot->GetBody()) {
        body->SetAwake(true);
        if (body->GetType() != b2_staticBody) {
            body->SetLinearVelocity(b2Vec2(-std::cos(a) * kShotSpeed, -std::sin(a) * kShotSpeed));
        }
    }
    shot->setIsShootBubble(true);
    delegate_->reduceBubble(1);
    // The count is tested after this shot has been taken off, so firing the last bubble triggers
    // the game-over check at once.
    if (delegate_->getLaveBubbleNum() == 0) {
        ruleLogic_->checkGameOver();
    }
    createReadyBubble();
    return true;
}

bool MapLayer::touchOnLauncher(const stage::Vec2& point) const {
    const stage::Vec2 l = launcherSprite_->getPosition();
    const stage::Size s = launcherSprite_->getContentSize();
    return point.x > l.x - s.width / 2 && point.x < l.x + s.width / 2 && point.y > l.y - s.height / 2 &&
           point.y < l.y + s.height / 2;
}

void MapLayer::trySwap() {
    const Bubble* shot = launcher_.getCurrentShot();
    // Row and column must both be -1, meaning the loaded bubble has not been given a grid cell. An
    // empty launcher ends here too.
    if (!shot || shot->getRowIndex() != -1 || shot->getColumnIndex() != -1) {
        return;
    }
    if (shot->getIsCaiQiu() || shot->getIsHuoQiu() || shot->getIsZhaDan()) {
        return;
    }
    if (!setUpFinished_ || levelCompleted_ || delegate_->getBallNumber() <= 0 ||
        delegate_->getGainGoalNum() >= delegate_->getGoalNumber()) {
        return;
    }
    exchangeReadyBubble();
}

// The scroll step and the aim line are reset before any early return, so a touch that could not
// aim still ends the intro speed-up and leaves no line behind.
void MapLayer::onTouchEnded(stage::Touch* touch) {
    moveLayer_->setStep(0.1f);
    lineContainer_->setDrawing(false);
    if (!canAim()) {
        return;
    }
    const stage::Vec2 p = touchPoint(touch);
    if (moveLayer_->getIsMoving()) {
        return;
    }
    tryFire(p);
    if (touchOnLauncher(p)) {
        trySwap();
    }
}
