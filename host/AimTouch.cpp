#include "AimTouch.h"

#include "board/Bubble.h"
#include "board/MapLayer.h"
#include "field/MoveBubbleLayer.h"
#include "level/GameBubbleshooterLayer.h"
#include "level/GuidUi.h"
#include "stage/Director.h"
#include "stage/Sprite.h"
#include "stage/ui/TouchGroup.h"
#include "stage/ui/Widget.h"

#include <cmath>

namespace {

// The board must have taken shots this many frames in a row before a player aims.
constexpr int kStillFrames = 8;

// How far out along the aim the finger goes down, in the order tried: far enough to be well above
// the launcher at the flattest aim, near enough to stay on screen at either side; nearer ones where a
// control of the head-up display (the skill pictures beside the launcher) lies under that point.
constexpr float kAimReaches[] = {320.0f, 270.0f, 220.0f, 170.0f, 360.0f};
// How far above the launcher's ready bubble the finger lets go at least: the board fires only on a
// release more than 50 units above it.
constexpr float kAboveLauncher = 58.0f;
// Where a dragged aim goes down, as a share of the screen's height: the open field, clear of the
// head-up display's top and bottom bars.
constexpr float kOpenFieldHeight = 0.6f;

// Whether a touchable, shown widget in the subtree of node would take a finger at world.
bool takesTheTouch(const stage::Node& node, const stage::Vec2& world) {
    if (const auto* w = dynamic_cast<const stage::Widget*>(&node);
        w && w->isTouchEnabled() && w->isVisibleInTree() && w->hitTest(world)) {
        return true;
    }
    for (const stage::Node* child : node.getChildren()) {
        if (takesTheTouch(*child, world)) {
            return true;
        }
    }
    return false;
}

// Where the finger lets go for a shot from `from` at angle (world space): on the aim, on screen and
// off the launcher (a tap there swaps); clear says whether nothing of the head-up display lies under
// it (a control there would take a finger that went down on it).
stage::Vec2 aimPoint(const GameBubbleshooterLayer& level, const MapLayer& board, const stage::Vec2& from,
                     float angle, bool& clear) {
    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    const stage::Sprite* launcher = board.getLauncherSprite();
    const stage::Vec2 shift = board.getBoardOrigin();
    const stage::Node* hud = level.getHud();
    stage::Vec2 fallback;
    bool found = false;
    for (float reach : kAimReaches) {
        const stage::Vec2 p = from + stage::Vec2{std::cos(angle), std::sin(angle)} * reach;
        const stage::Vec2 world = p + shift;
        const bool onScreen =
            world.x > 0 && world.x < visible.width && world.y > 0 && world.y < visible.height;
        const bool onLauncher =
            launcher && std::fabs(p.x - launcher->getPosition().x) < launcher->getContentSize().width / 2 &&
            std::fabs(p.y - launcher->getPosition().y) < launcher->getContentSize().height / 2;
        const bool aboveLauncher = p.y > board.getReadyPos(1).y + kAboveLauncher;
        if (!onScreen || onLauncher || !aboveLauncher) {
            continue;
        }
        if (!(hud && takesTheTouch(*hud, world))) {
            clear = true;
            return world;
        }
        if (!found) {
            fallback = world;
            found = true;
        }
    }
    clear = false;
    return fallback;
}

} // namespace

bool boardTakesShot(const GameBubbleshooterLayer& level, const MapLayer& board) {
    const Launcher& launcher = board.launcher();
    const Bubble* shot = launcher.getCurrentShot();
    return board.getIsSetUpFinished() && !board.getIsLevelCompleted() && launcher.getIsLauncherReady() &&
           !launcher.getLauncherBusy() && shot && !shot->getIsMoving() && board.getMoveLayer() &&
           !board.getMoveLayer()->getIsMoving() && !board.getBubblesMoving() &&
           level.getLaveBubbleNum() > 0 && !level.isGameWin();
}

bool guidePageTakesTouches(const GameBubbleshooterLayer& level) {
    const auto* guide = dynamic_cast<const GuidUi*>(level.getChildByTag(kGuidUiTag));
    if (!guide) {
        return false;
    }
    const stage::Widget* skip = guide->widget("guid_skip_pic");
    return guide->getIsFinishing() || (skip && skip->isVisibleInTree());
}

GameBubbleshooterLayer* levelReadyForShot(stage::Scene& scene, int& stillFrames) {
    GameBubbleshooterLayer* level = levelTakingShots(scene);
    MapLayer* board = level ? level->getBoard() : nullptr;
    if (!board || guidePageTakesTouches(*level) || !boardTakesShot(*level, *board)) {
        stillFrames = 0;
        return nullptr;
    }
    if (++stillFrames < kStillFrames) {
        return nullptr;
    }
    stillFrames = 0;
    return level;
}

FiredAim fireAlong(const GameBubbleshooterLayer& level, const MapLayer& board, const stage::Vec2& from,
                   float angle, PlayerFinger& finger) {
    FiredAim fired;
    fired.point = aimPoint(level, board, from, angle, fired.tapped);
    if (fired.tapped) {
        finger.tap(fired.point);
    } else {
        // Down in the open field above the launcher, then over to the aim.
        const stage::Size visible = stage::Director::getInstance().getVisibleSize();
        finger.drag({visible.width / 2, visible.height * kOpenFieldHeight}, fired.point);
    }
    return fired;
}
