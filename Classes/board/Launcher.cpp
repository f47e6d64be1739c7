/*
 * Hands two bubbles on through two timed processes, a refill after a shot and a swap on request. A
 * single call starts each process by raising flags and running actions on the display nodes. A
 * per-frame method then makes the bodies follow the pictures until the move callback clears the
 * ready-move flag, and finishes the job. launcherBusy_ keeps the two processes from overlapping,
 * and currentShot_ is the bubble the board aims and fires. Without the per-frame calls a started
 * process would never end and the launcher would stay busy.
 */
#include "board/Launcher.h"

#include "board/BoardTags.h"
#include "board/Bubble.h"
#include "board/LineContainer.h"
#include "board/MapLayer.h"
#include "board/PhysicsUnits.h"
#include "board/ShotCandidates.h"
#include "rules/RemoveBubbleLogic.h"
#include "stage/CallFunc.h"
#include "stage/DelayTime.h"
#include "stage/Log.h"
#include "stage/MoveActions.h"
#include "stage/ScaleActions.h"
#include "stage/Sequence.h"
#include "stage/armature/Armature.h"

#include <algorithm>

namespace {

constexpr int kReadyZOrder = 4999;
constexpr float kWaitingScale = 0.8f;
constexpr float kMoveTime = 0.2f;
constexpr float kGrowTime = 0.3f;
// Longer than kMoveTime, so a swap is still refused when the first bubble's 0.2 second move ends.
constexpr float kLoadedWait = 0.5f;

// A Box2D sensor still reports contacts but pushes nothing away. Only the first fixture of the
// body is switched; a null bubble or a missing body is ignored.
void setSensor(Bubble* bubble, bool sensor) {
    if (bubble && bubble->GetBody() && bubble->GetBody()->GetFixtureList()) {
        bubble->GetBody()->GetFixtureList()->SetSensor(sensor);
    }
}

// Needs a non-null bubble. SetTransform also turns the body back to angle 0, and Box2D does not
// allow it during a world step, so call this only between steps.
void placeBodyAtDisplay(Bubble* bubble) {
    if (bubble->GetBody() && bubble->getDisplayNode()) {
        bubble->GetBody()->SetTransform(toMeters(bubble->getDisplayNode()->getPosition()), 0.0f);
    }
}

void placeDisplay(Bubble* bubble, const stage::Vec2& p) {
    if (bubble && bubble->getDisplayNode()) {
        bubble->getDisplayNode()->setPosition(p);
    }
}

void scaleDisplay(Bubble* bubble, float scale) {
    if (bubble && bubble->getDisplayNode()) {
        bubble->getDisplayNode()->setScale(scale);
    }
}

// Both indices must be -1, the cell makeReadyBubble gives a bubble that has no place in the grid.
bool isOffGrid(const Bubble* bubble) {
    return bubble->getRowIndex() == -1 && bubble->getColumnIndex() == -1;
}

} // namespace

Launcher::Launcher(MapLayer& map) : map_(map) {}

Launcher::~Launcher() = default;

// Returns null when no bubble can be made. Otherwise the bubble is already a child of the board,
// so the RefPtr members are additional holders.
Bubble* Launcher::makeReadyBubble(int slot) {
    Bubble* bubble = Bubble::createReadyBubble(&map_);
    if (!bubble) {
        return nullptr;
    }
    bubble->initBody(map_.getWorld(), map_.getLauncherAnchor(), RowCol{-1, -1}, false, slot);
    map_.addChild(bubble, kReadyZOrder);
    return bubble;
}

Bubble* Launcher::makeWaitingBubble() {
    Bubble* bubble = makeReadyBubble(2);
    if (bubble) {
        bubble->playArmature("Add");
        scaleDisplay(bubble, kWaitingScale);
    }
    return bubble;
}

void Launcher::initReadyBubble() {
    Bubble* first = makeReadyBubble(1);
    if (!first) {
        STAGE_LOG_WARN("board", "Level/Level_%d.json: the launcher cannot be loaded", map_.getLevel());
        return;
    }
    currentShot_.reset(first);
    first->playRound();
    launcherBubble_.reset(first);
    map_.getLineContainer()->changeColor(first);

    // This may be null. The loaded bubble can still be fired, and createReadyBubble then empties
    // the launcher.
    waitingBubble_.reset(makeWaitingBubble());

    if (stage::Node* display = first->getDisplayNode()) {
        display->runAction(stage::MoveTo::create(kMoveTime, map_.getReadyPos(1)));
    }
    // The swap stays off while the new bubbles settle.
    stage::Action* settle = first->runAction(stage::DelayTime::create(kLoadedWait));
    // The wait runs on the bubble, not on its picture, because exchangeReadyBubble looks for this
    // tag on currentShot_ itself.
    settle->setTag(kLauncherMoveActionTag);
}

void Launcher::reloadReadyBubbles() {
    // A launcher left with a bubble (the last shot's waiting one moved up) and no waiting bubble
    // would fire it and then stand empty with shots still to play.
    for (Bubble* b : {launcherBubble_.get(), waitingBubble_.get()}) {
        // A bubble that already has a grid row or has left the scene is no longer the launcher's
        // to remove.
        if (b && b->getRowIndex() == -1 && b->getParent()) {
            b->removeBubble2();
        }
    }
    // The references go only after the loop, which works on bare pointers. The flags are cleared
    // too: a leftover refillPending_ would make upReadyBubble run a second refill on the new
    // bubbles, and a leftover launcherBusy_ would block aiming.
    currentShot_ = nullptr;
    launcherBubble_ = nullptr;
    waitingBubble_ = nullptr;
    swapPartner_ = nullptr;
    refillPending_ = false;
    launcherMoving_ = false;
    launcherBusy_ = false;
    swapRunning_ = false;
    initReadyBubble();
}

// The action has to run on the display node: the callback receives that node and finds the bubble
// as its parent. Callers set the ready-move flag, which the callback clears after 0.2 seconds.
void Launcher::moveToSlot(Bubble* bubble, int slot) {
    stage::Node* display = bubble->getDisplayNode();
    if (!display) {
        return;
    }
    stage::Action* move = display->runAction(stage::Sequence::create(
        {stage::MoveTo::create(kMoveTime, map_.getReadyPos(slot)),
         stage::CallFuncN::create([this](stage::Node* node) { map_.moveEndcallBack(node); })}));
    move->setTag(kLauncherMoveActionTag);
}

void Launcher::createReadyBubble() {
    if (launcherBusy_) {
        return;
    }
    if (!waitingBubble_ || launcherMoving_) {
        currentShot_ = nullptr;
        launcherBubble_ = nullptr;
        return;
    }
    launcherBusy_ = true;
    launcherMoving_ = true;
    Bubble* next = waitingBubble_.get();
    launcherBubble_.reset(next);
    currentShot_.reset(next);
    // The joint would hold the body at slot 2 while the picture moves up. upReadyBubble adds the
    // one for slot 1.
    next->removeJoint();
    // The slide takes 0.2 seconds and the growth from 0.8 to full size 0.3, so moveEndcallBack
    // clears the ready-move flag after 0.5 seconds.
    if (stage::Node* display = next->getDisplayNode()) {
        stage::Action* move = display->runAction(stage::Sequence::create(
            {stage::MoveTo::create(kMoveTime, map_.getReadyPos(1)),
             stage::CallFuncN::create([this](stage::Node* node) { map_.movecallBack(node); }),
             stage::ScaleTo::create(kGrowTime, 1.0f),
             stage::CallFuncN::create([this](stage::Node* node) { map_.moveEndcallBack(node); })}));
        move->setTag(kLauncherMoveActionTag);
    }
    next->setIsReadyMove(true);
    map_.getLineContainer()->changeColor(next);
    // Let go only now that launcherBubble_ and currentShot_ hold the bubble.
    waitingBubble_ = nullptr;
    refillPending_ = true;
}

void Launcher::upReadyBubble(float) {
    if (!refillPending_ || !currentShot_) {
        return;
    }
    // While the picture travels the body is put back under it every frame; the rest of the refill
    // waits for the flag.
    if (currentShot_->getIsReadyMove()) {
        placeBodyAtDisplay(currentShot_.get());
        return;
    }
    launcherMoving_ = false;
    refillPending_ = false;

    const std::vector<ObjChance> available =
        availableShotTypes(map_.grid(), LevelData::getInstance()->getObjChances());
    const std::string& key = currentShot_->getData().key;
    // An empty list counts as no match too, so the bubble is replaced.
    const bool stillUseful =
        std::any_of(available.begin(), available.end(), [&](const ObjChance& c) { return c.Key == key; });
    if (!stillUseful) {
        // Its colour left the bottom of the field while it waited: load one that can still match.
        currentShot_->removeBubble2();
        Bubble* replacement = makeReadyBubble(1);
        // A null replacement leaves the launcher empty, and the steps below check for that.
        currentShot_.reset(replacement);
        launcherBubble_.reset(replacement);
        if (replacement) {
            replacement->playRound();
            map_.getLineContainer()->changeColor(replacement);
        }
    }
    if (currentShot_ && currentShot_->GetBody()) {
        const stage::Vec2 slot = map_.getReadyPos(1);
        // The body is set on the slot first, so that the joint is added with the bubble in its
        // resting place.
        currentShot_->GetBody()->SetTransform(toMeters(slot), 0.0f);
        currentShot_->addJoint(slot);
    }

    // No waiting bubble behind the last shot.
    if (map_.delegate().getLaveBubbleNum() <= 1) {
        // The number left includes the bubble just loaded. If a shot brings it from 3 to 2, one
        // more is made to wait; from 2 to 1, none is.
        waitingBubble_ = nullptr;
        swapPartner_ = nullptr;
    } else {
        Bubble* waiting = makeWaitingBubble();
        placeDisplay(waiting, map_.getReadyPos(2));
        waitingBubble_.reset(waiting);
        swapPartner_.reset(waiting);
    }
    // Last step, because aiming, firing and swapping are all refused until the flag drops.
    launcherBusy_ = false;
}

void Launcher::exchangeReadyBubble() {
    if (launcherBusy_ || !waitingBubble_ || launcherMoving_) {
        return;
    }
    // Finds the waits that run on the bubble: 0.5 seconds after loading, 0.2 after a finished
    // move.
    if (currentShot_ && currentShot_->getActionByTag(kLauncherMoveActionTag)) {
        return;
    }
    if (waitingBubble_->getRowIndex() >= 0 || waitingBubble_->getColumnIndex() >= 0 || !launcherBubble_) {
        return;
    }
    Bubble* front = launcherBubble_.get();
    Bubble* back = waitingBubble_.get();
    moveToSlot(front, 2);
    front->setIsReadyMove(true);
    front->removeJoint();
    map_.delegate().musicSwitchBubble();
    moveToSlot(back, 1);
    back->setIsReadyMove(true);
    back->removeJoint();

    // The front bubble stays the current shot until finishSwap; launcherBusy_ stops it from being
    // fired on the way.
    currentShot_.reset(front);
    map_.getLineContainer()->changeColor(front);
    swapPartner_.reset(back);
    front->setIsReadyShow(true);
    back->setIsReadyShow(true);
    // The two pass through each other on their way.
    setSensor(front, true);
    setSensor(back, true);
    swapRunning_ = true;
    launcherBusy_ = true;
}

void Launcher::upExchangeReadyBubble(float) {
    if (!swapRunning_) {
        RemoveBubbleLogic* rules = map_.getRuleLogic();
        if (rules && rules->getIsFinished()) {
            return;
        }
        // During a refill the move action owns the picture, and pinning it here would cancel the
        // slide.
        if (!refillPending_) {
            placeDisplay(currentShot_.get(), map_.getReadyPos(1));
            placeDisplay(swapPartner_.get(), map_.getReadyPos(2));
        }
        return;
    }
    if (!waitingBubble_) {
        swapRunning_ = false;
        return;
    }
    launcherBusy_ = true;
    if (!currentShot_ || !swapPartner_ || !isOffGrid(currentShot_.get()) || !isOffGrid(swapPartner_.get())) {
        return;
    }
    Bubble* front = currentShot_.get();
    Bubble* back = swapPartner_.get();
    // Both callbacks must have come before the swap is finished; until then the bodies follow the
    // pictures.
    if (front->getIsReadyMove() || back->getIsReadyMove()) {
        if (launcherBubble_ && waitingBubble_ && launcherBubble_->GetBody() && waitingBubble_->GetBody()) {
            placeBodyAtDisplay(launcherBubble_.get());
            placeBodyAtDisplay(waitingBubble_.get());
            for (Bubble* b : {front, back}) {
                if (b->getDisplayNode()) {
                    b->getDisplayNode()->setVisible(true);
                }
            }
        }
        return;
    }
    finishSwap(front, back);
}

// Front is the bubble that was loaded, back the one that waited. The joints, roles, sensors and
// scales exchanged here must change together.
void Launcher::finishSwap(Bubble* front, Bubble* back) {
    swapRunning_ = false;
    for (Bubble* b : {front, back}) {
        if (b->getDisplayNode()) {
            b->getDisplayNode()->stopAllActions();
        }
    }
    placeDisplay(front, map_.getReadyPos(2));
    placeDisplay(back, map_.getReadyPos(1));
    front->addJoint(map_.getReadyPos(2));
    back->addJoint(map_.getReadyPos(1));
    // Keeps the old front bubble held while launcherBubble_ and currentShot_ are pointed at the
    // other one.
    stage::RefPtr<Bubble> keepFront(front);
    launcherBubble_.reset(back);
    waitingBubble_ = keepFront;
    currentShot_.reset(back);
    map_.getLineContainer()->changeColor(back);
    swapPartner_ = keepFront;
    front->setIsCollision(false);
    back->setIsCollision(false);
    setSensor(front, false);
    setSensor(back, false);
    launcherBusy_ = false;
    front->setIsReadyShow(true);
    back->setIsReadyShow(true);
    back->playRound();
    front->playArmature("Static");
    // The moves of a swap do not scale, so the sizes change here in one step.
    scaleDisplay(back, 1.0f);
    scaleDisplay(front, kWaitingScale);
}

void Launcher::clearReadyBubbles() {
    // With no current shot the board can neither aim nor fire, and a pending refill stops at its
    // first check.
    currentShot_ = nullptr;
    for (Bubble* b : {launcherBubble_.get(), waitingBubble_.get()}) {
        if (b) {
            b->removeBubble();
        }
    }
}
