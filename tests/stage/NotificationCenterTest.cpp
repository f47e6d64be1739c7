/*
 * Checks who is told of a notification and in what order, and what happens when a handler adds,
 * removes or posts while a post is under way. An observer is known by its target address and name
 * together; most tests use the addresses of the fixture's integers as targets and collect labels
 * in heard_. The center is a singleton shared by all the tests, so the fixture clears it before
 * and after each one. The last test uses a real node, which detaches itself in its handler and
 * must last until the frame ends.
 */
#include "stage/NotificationCenter.h"

#include "stage/Director.h"
#include "stage/Node.h"
#include "stage/Ref.h"
#include "stage/backend/null/NullBackend.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { center().clear(); }
    // Handlers capture the fixture and locals of the test body, so none may stay behind in the
    // singleton for a later test.
    void TearDown() override {
        center().clear();
        stage::Director::getInstance().reset();
    }

    static stage::NotificationCenter& center() { return stage::NotificationCenter::getInstance(); }

    // An observer that records its name in heard_ when told.
    void listen(const void* target, const std::string& name, const std::string& label) {
        // The label is captured by value because callers pass temporaries that are gone before the
        // post.
        center().addObserver(target, name, [this, label](stage::Ref*) { heard_.push_back(label); });
    }

    std::vector<std::string> heard_;
    // Distinct addresses that stand for observers.
    int a_ = 0, b_ = 0, c_ = 0;
};

TEST_F(NotificationCenterTest, ObserversOfTheNameAreToldInTheOrderAdded) {
    listen(&b_, "shop_close_msg", "b");
    listen(&a_, "shop_close_msg", "a");
    // The same target under another name is a separate observer, and must add nothing to the
    // "shop_close_msg" post.
    listen(&c_, "buy_close_msg", "c");
    listen(&c_, "shop_close_msg", "c");
    struct Payload : stage::Ref {};
    // Lives on the stack with its initial reference, so a count of 1 after the post shows that the
    // center kept none.
    Payload payload;
    stage::Ref* seen = nullptr;
    center().addObserver(&a_, "with_object", [&](stage::Ref* object) { seen = object; });

    center().postNotification("shop_close_msg");
    EXPECT_EQ(heard_, (std::vector<std::string>{"b", "a", "c"}));
    center().postNotification("with_object", &payload);
    EXPECT_EQ(seen, &payload);
    EXPECT_EQ(payload.getReferenceCount(), 1u); // passed along, not kept
    center().postNotification("nobody_listens");
    EXPECT_EQ(heard_.size(), 3u);
}

TEST_F(NotificationCenterTest, SameTargetAndNameTwiceKeepsTheFirstObserver) {
    listen(&a_, "n", "first");
    listen(&a_, "n", "second");
    listen(&b_, "n", "other target");
    // Target and name together form the key: the second call for a_ is dropped, while b_ under the
    // same name counts on its own.
    EXPECT_EQ(center().observerCount("n"), 2u);
    center().postNotification("n");
    EXPECT_EQ(heard_, (std::vector<std::string>{"first", "other target"}));
}

TEST_F(NotificationCenterTest, RemovalByNameAndByTarget) {
    listen(&a_, "x", "a-x");
    listen(&a_, "y", "a-y");
    listen(&b_, "x", "b-x");
    center().removeObserver(&a_, "x");
    center().removeObserver(&c_, "x"); // not observing: nothing happens
    center().postNotification("x");
    EXPECT_EQ(heard_, (std::vector<std::string>{"b-x"}));

    // The "x" observer of a_ went above, so "y" is the one left to remove. A second call finds
    // nothing and returns 0.
    EXPECT_EQ(center().removeAllObservers(&a_), 1);
    EXPECT_EQ(center().removeAllObservers(&a_), 0);
    EXPECT_EQ(center().observerCount("y"), 0u);
    EXPECT_EQ(center().observerCount("x"), 1u);
}

TEST_F(NotificationCenterTest, ObserverAddedDuringAPostHearsOnlyLaterPosts) {
    center().addObserver(&a_, "n", [this](stage::Ref*) {
        heard_.push_back("a");
        listen(&b_, "n", "b");
    });
    center().postNotification("n");
    EXPECT_EQ(heard_, (std::vector<std::string>{"a"}));
    // The handler of a_ calls listen() again in this post, but b_ is already registered under "n",
    // so the repeat changes nothing and b is heard once.
    center().postNotification("n");
    EXPECT_EQ(heard_, (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringAPostIsNotToldAfterwards) {
    struct Case {
        const char* what;
        void (*remove)(const void* target);
    };
    const Case cases[] = {
        {"by name", [](const void* target) { center().removeObserver(target, "n"); }},
        {"by target", [](const void* target) { static_cast<void>(center().removeAllObservers(target)); }},
        {"all", [](const void*) { center().clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two of the cases leave a_ registered. Without this, the next round's handler would be
        // ignored as a duplicate and the old one would run its own removal again.
        center().clear();
        heard_.clear();
        center().addObserver(&a_, "n", [this, &c](stage::Ref*) {
            heard_.push_back("a");
            c.remove(&b_);
        });
        // Added after a_, so b_ is still waiting for its turn when the handler of a_ removes it.
        listen(&b_, "n", "b");
        center().postNotification("n");
        EXPECT_EQ(heard_, (std::vector<std::string>{"a"}));
    }
}

TEST_F(NotificationCenterTest, HandlerMayRemoveItselfAndKeepUsingItsCaptures) {
    // The capture is a heap string, so a handler destroyed while it runs shows up under the sanitizer.
    std::string label(64, 'x');
    center().addObserver(&a_, "n", [this, label](stage::Ref*) {
        // Removes the observer whose handler is running. The next line still reads the captured
        // label, so the center has to keep the handler alive until it returns.
        center().removeObserver(&a_, "n");
        heard_.push_back(label);
    });
    listen(&b_, "n", "b");
    center().postNotification("n");
    center().postNotification("n");
    EXPECT_EQ(heard_, (std::vector<std::string>{label, "b", "b"}));
}

TEST_F(NotificationCenterTest, RemovedAndAddedAgainDuringAPostIsANewObserver) {
    bool replaced = false;
    center().addObserver(&a_, "n", [this, &replaced](stage::Ref*) {
        // Replaces b_ once only. If the second post replaced it again, the newest observer would
        // again be too late to be told.
        if (!replaced) {
            replaced = true;
            center().removeObserver(&b_, "n");
            listen(&b_, "n", "b again");
        }
    });
    listen(&b_, "n", "b");
    center().postNotification("n");
    // The old observer was removed before its turn and the new one was added during the post, so
    // neither is told.
    EXPECT_TRUE(heard_.empty());
    center().postNotification("n");
    EXPECT_EQ(heard_, (std::vector<std::string>{"b again"}));
}

TEST_F(NotificationCenterTest, HandlerMayPostAgain) {
    int depth = 0;
    center().addObserver(&a_, "outer", [&](stage::Ref*) {
        heard_.push_back("outer " + std::to_string(depth));
        if (depth++ == 0) {
            center().postNotification("outer");
            center().postNotification("inner");
        }
    });
    listen(&b_, "inner", "inner");
    listen(&c_, "outer", "c");
    center().postNotification("outer");
    // The first call logs "outer 0" and posts "outer" again, which runs in full ("outer 1", "c").
    // Then comes "inner", and last the first post goes on to its own "c".
    EXPECT_EQ(heard_, (std::vector<std::string>{"outer 0", "outer 1", "c", "inner", "c"}));
}

// A node that removes itself from the scene inside its handler stays usable until the frame ends.
class SelfRemovingNode : public stage::Node {
public:
    static SelfRemovingNode* create(bool* destroyed) {
        auto* node = stage::createAutoreleased<SelfRemovingNode>();
        node->destroyed_ = destroyed;
        return node;
    }
    ~SelfRemovingNode() override {
        // The center still holds a handler that captured this, so it must go before the node does.
        // The final observer count of 0 rests on this call.
        stage::NotificationCenter::getInstance().removeAllObservers(this);
        *destroyed_ = true;
    }
    void observe() {
        stage::NotificationCenter::getInstance().addObserver(this, "pause_menu_msg", [this](stage::Ref*) {
            removeFromParent();
            setTag(7); // still alive: the frame's release pool holds it
        });
    }

private:
    bool* destroyed_ = nullptr;
};

TEST_F(NotificationCenterTest, NodeRemovingItselfInItsHandlerLivesUntilTheFrameEnds) {
    stage::Director& director = stage::Director::getInstance();
    director.setBackend(std::make_unique<stage::NullBackend>());
    bool destroyed = false;
    stage::Node* parent = stage::Node::create();
    // The parent is in no scene, so without this reference the next frame's end would destroy it.
    parent->retain();
    director.mainLoopWithDelta(1 / 60.f); // the pool lets go of parent and child's creation
    SelfRemovingNode* node = SelfRemovingNode::create(&destroyed);
    parent->addChild(node);
    node->observe();
    // Ends the frame in which the node was made, so its creation reference cannot be what keeps it
    // alive later. The parent's reference is the one left.
    director.mainLoopWithDelta(1 / 60.f);
    ASSERT_FALSE(destroyed);

    center().postNotification("pause_menu_msg");
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(node->getTag(), 7);
    EXPECT_TRUE(parent->getChildren().empty());
    director.mainLoopWithDelta(1 / 60.f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(center().observerCount("pause_menu_msg"), 0u);
    parent->release();
}

} // namespace
