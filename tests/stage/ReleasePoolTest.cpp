/*
 * Checks when autoreleased objects die: at the end of the frame or on an explicit drain, unless
 * something retains them. Most tests put a TrackedNode, whose flag turns true on destruction, into
 * the running scene and let a callback remove it during a frame. The flag is looked at inside the
 * callback and again after runFrames(), which tells "alive while its code runs" from "gone once
 * the frame is over".
 */
#include "stage/ReleasePool.h"

#include "RunningSceneFixture.h"
#include "stage/CallFunc.h"
#include "stage/NotificationCenter.h"
#include "stage/RefPtr.h"
#include "stage/Sequence.h"

namespace {

using stagetest::runFrames;
using stagetest::TrackedNode;

class ReleasePoolTest : public stagetest::RunningSceneTest {
protected:
    // The center outlives the test and its handlers capture locals of the test body, so they are
    // dropped before the scene is torn down.
    void TearDown() override {
        stage::NotificationCenter::getInstance().clear();
        RunningSceneTest::TearDown();
    }
};

// An object that autoreleases another one from its destructor.
class Chained : public stage::Ref {
public:
    // The first pointer must not be null, because the destructor writes through it unchecked. A
    // null second pointer ends the chain.
    bool init(bool* destroyed, bool* nextDestroyed) {
        destroyed_ = destroyed;
        nextDestroyed_ = nextDestroyed;
        return true;
    }
    ~Chained() override {
        *destroyed_ = true;
        if (nextDestroyed_) {
            // The new object gets no successor, so the chain stops after two.
            stage::createAutoreleased<Chained>(nextDestroyed_, static_cast<bool*>(nullptr));
        }
    }

private:
    bool* destroyed_ = nullptr;
    bool* nextDestroyed_ = nullptr;
};

TEST_F(ReleasePoolTest, CreatedObjectsLiveUntilTheFrameEndsUnlessRetained) {
    bool droppedGone = false;
    bool keptGone = false;
    TrackedNode::create(&droppedGone);
    // The RefPtr adds a reference to the pool's. After the frame only its own is left, hence the
    // count of 1, and clearing it destroys the node at once.
    stage::RefPtr<TrackedNode> kept(TrackedNode::create(&keptGone));
    EXPECT_FALSE(droppedGone);
    runFrames(1);
    EXPECT_TRUE(droppedGone);
    EXPECT_FALSE(keptGone);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept = nullptr;
    EXPECT_TRUE(keptGone);
}

TEST_F(ReleasePoolTest, ObjectsAutoreleasedWhileDrainingAreReleasedInTheSameDrain) {
    bool first = false;
    bool second = false;
    stage::createAutoreleased<Chained>(&first, &second);
    // The second object enters the pool while the first is being destroyed, so one pass over the
    // objects present at the start would miss it.
    stage::ReleasePool::current().drain();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(stage::ReleasePool::current().size(), 0u);
}

TEST_F(ReleasePoolTest, ANodeRemovingItselfInACallFuncLivesToTheEndOfTheFrame) {
    bool destroyed = false;
    TrackedNode* node = TrackedNode::create(&destroyed);
    scene_->addChild(node);
    // Both flags start as true, so a callback that never ran fails the checks below.
    bool destroyedInsideCallback = true;
    bool destroyedLaterInTheFrame = true;
    // A second step follows the removal, so the sequence is still unfinished when its node leaves
    // the scene.
    node->runAction(stage::Sequence::create(stage::CallFuncN::create([&](stage::Node* self) {
                                                self->removeFromParent();
                                                destroyedInsideCallback = destroyed;
                                                self->setTag(3); // still a usable node
                                            }),
                                            stage::CallFunc::create([] {})));
    // Another node's action, stepped after the first one's in the same frame.
    addNode()->runAction(stage::CallFunc::create([&] { destroyedLaterInTheFrame = destroyed; }));
    runFrames(1);
    EXPECT_FALSE(destroyedInsideCallback);
    EXPECT_FALSE(destroyedLaterInTheFrame);
    EXPECT_TRUE(destroyed);
}

TEST_F(ReleasePoolTest, ANodeRemovingItselfInATimerOrUpdateLivesToTheEndOfTheFrame) {
    bool destroyed = false;
    TrackedNode* node = TrackedNode::create(&destroyed);
    scene_->addChild(node);
    int calls = 0;
    // This timer repeats, so a count still at 1 after two more frames shows that it ended with the
    // node.
    node->schedule(
        [&, node](float) {
            ++calls;
            node->removeFromParent();
            EXPECT_FALSE(destroyed);
            EXPECT_EQ(node->getParent(), nullptr);
        },
        "leave");
    runFrames(1);
    EXPECT_TRUE(destroyed);
    runFrames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(ReleasePoolTest, ANodeRemovingItselfInANotificationHandlerLivesToTheEndOfTheFrame) {
    stage::NotificationCenter& center = stage::NotificationCenter::getInstance();
    bool destroyed = false;
    TrackedNode* node = TrackedNode::create(&destroyed);
    scene_->addChild(node);
    bool destroyedInsideHandler = true;
    center.addObserver(node, "close", [&, node](stage::Ref*) {
        // The handler holds the node as a bare pointer, so it is taken out before the node dies.
        // It is also the handler now running, and its captures are used after this line.
        stage::NotificationCenter::getInstance().removeAllObservers(node);
        node->removeFromParent();
        destroyedInsideHandler = destroyed;
        node->setVisible(false);
    });
    int laterObserverCalls = 0;
    center.addObserver(&laterObserverCalls, "close", [&](stage::Ref*) { ++laterObserverCalls; });
    // Posting from a timer with no delay puts the removal inside the frame, ahead of the release
    // at its end.
    scene_->scheduleOnce([](float) { stage::NotificationCenter::getInstance().postNotification("close"); },
                         "post", 0.0f);
    runFrames(1);
    EXPECT_FALSE(destroyedInsideHandler);
    EXPECT_EQ(laterObserverCalls, 1);
    EXPECT_TRUE(destroyed);
    // The node's observer removed itself. The one left has a local's address as its target, and is
    // removed next.
    EXPECT_EQ(center.observerCount("close"), 1u);
    center.removeAllObservers(&laterObserverCalls);
}

TEST_F(ReleasePoolTest, RemovingAParentKeepsTheWholeBranchUntilTheFrameEnds) {
    bool parentGone = false;
    bool childGone = false;
    TrackedNode* parent = TrackedNode::create(&parentGone);
    TrackedNode* child = TrackedNode::create(&childGone);
    parent->addChild(child);
    scene_->addChild(parent);
    child->runAction(stage::CallFuncN::create([&](stage::Node* self) {
        // The callback belongs to the child but removes its parent. The child stays attached, so
        // the parent has to survive the frame for both to remain usable.
        self->getParent()->removeFromParent();
        EXPECT_FALSE(parentGone);
        EXPECT_EQ(self->getParent(), parent);
    }));
    runFrames(1);
    EXPECT_TRUE(parentGone);
    EXPECT_TRUE(childGone);
}

} // namespace
