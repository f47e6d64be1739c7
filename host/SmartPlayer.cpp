#include "SmartPlayer.h"

#include "ShotPlanner.h"
#include "board/Bubble.h"
#include "board/MapLayer.h"
#include "data/LevelData.h"
#include "field/MoveBubbleLayer.h"
#include "level/GameBubbleshooterLayer.h"
#include "level/GuidUi.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/Scheduler.h"
#include "stage/Sprite.h"

#include <cmath>

namespace {

constexpr const char* kTimerKey = "smartplay";
// The dialogs are looked at twice a second: their buttons take a moment to come in.
constexpr int kDialogEvery = 30;
// The board must have been still this many frames (the springs settle after a refill or a swap).
constexpr int kStillFrames = 8;
// How far out along the aim the finger goes down: far enough to be well above the launcher at the
// flattest aim, near enough to stay on screen at either side.
constexpr float kAimReach = 320.0f;

// A text page of the tutorial takes the touches until it is paged through; a finger page (its skip
// button hidden) lets them through to the board and waits for the shot it points at.
bool guidePageTakesTouches(const GameBubbleshooterLayer& level) {
    const auto* guide = dynamic_cast<const GuidUi*>(level.getChildByTag(kGuidUiTag));
    if (!guide) {
        return false;
    }
    const stage::Widget* skip = guide->widget("guid_skip_pic");
    return guide->getIsFinishing() || (skip && skip->isVisibleInTree());
}

} // namespace

SmartPlayer::SmartPlayer(float firstDelay) {
    stage::Director::getInstance().getScheduler().schedule([this](float) { act(); }, this, kTimerKey, 0.0f,
                                                           stage::kRepeatForever, firstDelay, false);
}

SmartPlayer::~SmartPlayer() {
    stage::Director::getInstance().getScheduler().unscheduleAll(this);
}

bool SmartPlayer::boardTakesShot(const GameBubbleshooterLayer& level, const MapLayer& board) {
    const Launcher& launcher = board.launcher();
    const Bubble* shot = launcher.getCurrentShot();
    return board.getIsSetUpFinished() && !board.getIsLevelCompleted() && launcher.getIsLauncherReady() &&
           !launcher.getLauncherBusy() && shot && !shot->getIsMoving() && board.getMoveLayer() &&
           !board.getMoveLayer()->getIsMoving() && !board.getBubblesMoving() &&
           level.getLaveBubbleNum() > 0 && !level.isGameWin() && !level.getGameWinFlag();
}

void SmartPlayer::act() {
    ++frame_;
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    if (!scene) {
        return;
    }
    if (frame_ % kDialogEvery == 0 &&
        (tapWayOn(*scene, finger_) || tapCurrentLevelOnTheMap(*scene, finger_))) {
        stillFrames_ = 0;
        return;
    }
    GameBubbleshooterLayer* level = levelTakingShots(*scene);
    MapLayer* board = level ? level->getBoard() : nullptr;
    if (!board || guidePageTakesTouches(*level) || !boardTakesShot(*level, *board)) {
        stillFrames_ = 0;
        return;
    }
    if (++stillFrames_ < kStillFrames) {
        return;
    }
    stillFrames_ = 0;
    playShot(*level, *board);
}

void SmartPlayer::playShot(GameBubbleshooterLayer& level, MapLayer& board) {
    if (expected_.row >= 0) {
        // The board's record of the last shot: how far the plan and the flight agree.
        const stage::Size attached = board.getAttachCell();
        STAGE_LOG_DEBUG("bot", "shot %d planned for (%d, %d), attached at (%d, %d)", shotsFired(),
                        expected_.row, expected_.col, static_cast<int>(attached.width),
                        static_cast<int>(attached.height));
        expected_ = {};
    }
    const ShotGoal goal{level.getGoalKind(), LevelData::getInstance()->getGoalKey()};
    const Bubble* current = board.launcher().getCurrentShot();
    // One swap per loaded bubble: should the board refuse it, the next look plans without it.
    const PlannedShot shot = ShotPlanner::plan(board, goal, swappedFor_ != current);
    if (!shot.valid) {
        return;
    }
    if (shot.swap) {
        swappedFor_ = current;
        ++swapsAsked_;
        const stage::Vec2 launcher = board.getLauncherSprite()->getPosition();
        finger_.tap({launcher.x + board.getSideBarShift(), launcher.y});
        return;
    }
    const stage::Vec2 from = ShotPlanner::launchPoint(board, *current);
    const stage::Vec2 aim{from.x + std::cos(shot.angle) * kAimReach,
                          from.y + std::sin(shot.angle) * kAimReach};
    finger_.tap({aim.x + board.getSideBarShift(), aim.y});
    swappedFor_ = nullptr;
    expected_ = shot.cell;
    aims_.push_back(shot.angle);
}
