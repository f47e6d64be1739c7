/*
 * Plays unattended by letting the director's scheduler call act at a fixed interval. Each call
 * looks at the running scene and does at most one thing: it taps a way on, taps the current level
 * on the map or, when neither applies, shoots. The shot is a tap at a random point of the aim
 * area, drawn from this player's own random state, so a seed fixes its sequence of points.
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

AutoPlayer::AutoPlayer(float interval, float firstDelay, stage::Rect aimArea, long seed)
    : interval_(interval), aimArea_(aimArea) {
    // As srand48 seeds: the seed's low 32 bits above 0x330E.
    const auto bits = static_cast<unsigned long>(seed);
    random_[0] = 0x330E;
    random_[1] = static_cast<unsigned short>(bits & 0xFFFFu);
    random_[2] = static_cast<unsigned short>((bits >> 16) & 0xFFFFu);
    stage::Director::getInstance().getScheduler().schedule(
        [this](float) { act(); }, this, kTimerKey, interval_, stage::kRepeatForever, firstDelay, false);
}

AutoPlayer::~AutoPlayer() {
    // The scheduled callback holds this, so it must be gone before the object is.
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
    const stage::Vec2 shift = level->getBoard() ? level->getBoard()->getBoardOrigin() : stage::Vec2{};
    // Each draw lies from 0 up to 1: 0.5 in an area 400 wide starting at 100 gives 300. Drawing x
    // before y is part of the seeded sequence.
    const float x = static_cast<float>(erand48(random_));
    const float y = static_cast<float>(erand48(random_));
    finger_.tap(shift + stage::Vec2{aimArea_.minX() + x * aimArea_.size.width,
                                    aimArea_.minY() + y * aimArea_.size.height});
}
