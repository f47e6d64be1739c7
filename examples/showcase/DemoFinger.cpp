/*
 * Replays a timed script of touches on named widgets, by way of the touch dispatcher, whenever
 * real touches have stopped for a while. update() is a two-state machine: while passTime_ is below
 * 0 it counts waited_ up to waitFor_, otherwise it sends the script entries that have come due.
 * onTouchBegan() merely raises a flag when a real finger lands, and the next update() acts on it.
 * endPass() is the one way back to waiting, whether the pass was finished, interrupted or failed.
 */
#include "DemoFinger.h"

#include "stage/Director.h"
#include "stage/Log.h"

#include <limits>
#include <utility>

namespace showcase {

namespace {

// Far from the ids the backends give real fingers.
constexpr int kDemoTouchId = 9000;
// Asked before every other handler, so that it sees real fingers that others swallow.
constexpr int kWatchPriority = std::numeric_limits<int>::min();

} // namespace

DemoFinger* DemoFinger::create(stage::TouchGroup* group, std::vector<DemoTouch> script, float firstDelay,
                               float idleSeconds) {
    return stage::createAutoreleased<DemoFinger>(group, std::move(script), firstDelay, idleSeconds);
}

bool DemoFinger::init(stage::TouchGroup* group, std::vector<DemoTouch> script, float firstDelay,
                      float idleSeconds) {
    if (!Node::init() || !group || script.empty()) {
        return false;
    }
    group_.reset(group);
    // The entries must be in ascending order of time: update() stops at the first one not yet due,
    // so an earlier time placed after it would be sent late.
    script_ = std::move(script);
    waitFor_ = firstDelay;
    idleSeconds_ = idleSeconds;
    return true;
}

void DemoFinger::onEnter() {
    Node::onEnter();
    // Registered on entering and removed in onExit(), so the dispatcher holds this handler just
    // while the node is on stage.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, kWatchPriority, false);
    scheduleUpdate();
}

void DemoFinger::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    unscheduleUpdate();
    Node::onExit();
}

bool DemoFinger::onTouchBegan(stage::Touch* touch) {
    // The pretend finger's own touches pass through the dispatcher too and can arrive here.
    // Without the id test its first press would interrupt its own pass.
    if (touch->getId() != kDemoTouchId) {
        // Taken back in update(): cancelling the pretend finger from inside the dispatch of
        // another one would route one touch inside another.
        interrupted_ = true;
    }
    return false;
}

void DemoFinger::update(float dt) {
    // This also applies while waiting: endPass() puts waited_ back to 0, so a real touch restarts
    // the full idle time.
    if (interrupted_) {
        interrupted_ = false;
        endPass();
        return;
    }
    if (passTime_ < 0) {
        waited_ += dt;
        if (waited_ < waitFor_) {
            return;
        }
        // The pass starts at exactly 0, whatever the wait overshot, so an entry at 0 is sent in
        // this same update.
        passTime_ = 0;
        next_ = 0;
    } else {
        passTime_ += dt;
    }
    // A long frame can make several entries due at once; they are sent in script order within one
    // update, so a press is not lost before its release.
    while (next_ < script_.size() && script_[next_].at <= passTime_) {
        if (!send(script_[next_++])) {
            // A missing widget ends the pass without counting it in passes_; the script is tried
            // again after the idle time.
            endPass();
            return;
        }
    }
    if (next_ == script_.size()) {
        ++passes_;
        endPass();
    }
}

bool DemoFinger::send(const DemoTouch& touch) {
    stage::Widget* widget = group_->findWidgetByName(touch.widget);
    if (!widget) {
        STAGE_LOG_WARN("showcase", "%s: the demo finger has no such widget to touch", touch.widget.c_str());
        return false;
    }
    const stage::Size size = widget->getContentSize();
    // For a widget 200 wide and 40 high, across = 0.85 gives the local point (170, 20), which is
    // then turned into world space.
    lastPoint_ = widget->convertToWorldSpace({touch.across * size.width, 0.5f * size.height});
    stage::InputEvent event;
    event.type = touch.type;
    event.touchId = kDemoTouchId;
    event.windowPoint = lastPoint_; // the dispatcher takes design units, which world space is
    down_ = touch.type == stage::InputEvent::Type::TouchBegan ||
            touch.type == stage::InputEvent::Type::TouchMoved;
    stage::Director::getInstance().getTouchDispatcher().dispatch(event);
    return true;
}

void DemoFinger::endPass() {
    // A finger still down is cancelled where it last touched, so no widget stays pressed. down_ is
    // cleared before the dispatch, so a nested call would not send a second cancel.
    if (down_) {
        stage::InputEvent lift;
        lift.type = stage::InputEvent::Type::TouchCancelled;
        lift.touchId = kDemoTouchId;
        lift.windowPoint = lastPoint_;
        down_ = false;
        stage::Director::getInstance().getTouchDispatcher().dispatch(lift);
    }
    passTime_ = -1;
    waited_ = 0;
    // The first delay applies once; from here on each wait is idleSeconds_.
    waitFor_ = idleSeconds_;
}

} // namespace showcase
