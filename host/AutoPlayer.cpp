/*
 * Drives the running scene from a repeating timer on the director's scheduler. Each turn makes at
 * most one tap: a way on through a dialog, else the current level on the map, else a random point
 * in the aiming area of a level that is taking shots.
 */
#include "AutoPlayer.h"

#include "board/MapLayer.h"
#include "level/GameBubbleshooterLayer.h"
#include "stage/Director.h"
#include "stage/Scene.h"
#include "stage/Scheduler.h"

#include <cstdlib>

namespace {

constexpr const char* kTimerKey = "autoplay";

} // namespace

AutoPlayer::AutoPlayer(float interval, float firstDelay, stage::Rect aimArea)
    : interval_(interval), aimArea_(aimArea) {
    stage::Director::getInstance().getScheduler().schedule(
        [this](float) { act(); }, this, kTimerKey, interval_, stage::kRepeatForever, firstDelay, false);
}

AutoPlayer::~AutoPlayer() {
    // The timer's callback holds this, so it must not outlive the object.
    stage::Director::getInstance().getScheduler().unscheduleAll(this);
}

void AutoPlayer::act() {
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    if (!scene) {
        return;
    }
    if (tapWayOn(*scene, finger_) || tapCurrentLevelOnTheMap(*scene, finger_)) {
        return;
    }
    shoot(*scene);
}

void AutoPlayer::shoot(stage::Scene& scene) {
    GameBubbleshooterLayer* level = levelTakingShots(scene);
    if (!level) {
        return;
    }
    // aimArea_ is relative to the playing area, hence the shift; without a board it is 0.
    const float shift = level->getBoard() ? level->getBoard()->getSideBarShift() : 0.0f;
    finger_.tap({shift + aimArea_.minX() + static_cast<float>(drand48()) * aimArea_.size.width,
                 aimArea_.minY() + static_cast<float>(drand48()) * aimArea_.size.height});
}
