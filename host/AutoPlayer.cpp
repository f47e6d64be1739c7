#include "AutoPlayer.h"

#include "stage/Backend.h"
#include "stage/Director.h"
#include "stage/Scheduler.h"
#include "stage/TouchDispatcher.h"

#include <cstdlib>

namespace {
constexpr const char* kTimerKey = "autoplay";
constexpr int kFingerId = 0; // the board only follows the first finger
} // namespace

AutoPlayer::AutoPlayer(float interval, float firstDelay, stage::Rect aimArea)
    : interval_(interval), aimArea_(aimArea) {
    stage::Director::getInstance().getScheduler().schedule(
        [this](float) { shoot(); }, this, kTimerKey, interval_, stage::kRepeatForever, firstDelay, false);
}

AutoPlayer::~AutoPlayer() {
    stage::Director::getInstance().getScheduler().unscheduleAll(this);
}

void AutoPlayer::shoot() {
    stage::Vec2 point{aimArea_.minX() + static_cast<float>(drand48()) * aimArea_.size.width,
                      aimArea_.minY() + static_cast<float>(drand48()) * aimArea_.size.height};
    stage::TouchDispatcher& touches = stage::Director::getInstance().getTouchDispatcher();
    touches.dispatch({stage::InputEvent::Type::TouchBegan, kFingerId, point});
    touches.dispatch({stage::InputEvent::Type::TouchEnded, kFingerId, point});
}
