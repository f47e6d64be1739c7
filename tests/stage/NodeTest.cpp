/*
 * Checks the scene-graph node through its public calls: child order, drawing, lookup, enter and
 * exit calls, transforms, opacity, visibility and the user object. Tests that need a running scene
 * attach nodes through the fixture's scene_ or addNode() and step it with runFrames(), while the
 * ordering and geometry-change tests work on detached nodes. LoggingNode writes draws and
 * life-cycle calls into the fixture's log_, so one vector comparison checks both which calls came
 * and in what order.
 */
#include "stage/Node.h"

#include "RunningSceneFixture.h"

#include <string>
#include <vector>

namespace {

using stage::Node;
using stage::Vec2;
using stagetest::runFrames;

class NodeTest : public stagetest::RunningSceneTest {
protected:
    // Shared by all the logging nodes of a test, so their entries interleave in call order. The
    // nodes hold its address, not a copy.
    std::vector<std::string> log_;
};

// A node that logs its draw and its life-cycle calls under its name.
class LoggingNode : public Node {
public:
    // The log pointer is set after creation, and draw(), onEnter() and onExit() use it without a
    // null check, so nodes have to be made through here. The log is not owned and must outlive the
    // node's last call.
    static LoggingNode* create(const std::string& name, std::vector<std::string>* log) {
        LoggingNode* node = stage::createAutoreleased<LoggingNode>();
        node->setName(name);
        node->log_ = log;
        return node;
    }
    void draw(stage::Renderer&, const stage::AffineTransform&, float, const stage::Color3B&) override {
        log_->push_back(getName());
    }
    // Logs before calling the base, so a parent's entry stands ahead of those of the children that
    // the base call reaches.
    void onEnter() override {
        log_->push_back(getName() + ":enter");
        Node::onEnter();
    }
    void onExit() override {
        log_->push_back(getName() + ":exit");
        Node::onExit();
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

std::vector<Node*> children(const Node* parent) {
    return parent->getChildren();
}

TEST_F(NodeTest, EqualZOrdersKeepArrivalOrder) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    parent->addChild(d, -1);
    // Sorted by z-order: d at -1, b at 0, then a and c, which share 1 and stay in the order they
    // were added.
    EXPECT_EQ(children(parent), (std::vector<Node*>{d, b, a, c}));
}

TEST_F(NodeTest, ReorderingPutsTheChildLastAmongItsNewEquals) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 0);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    // The z-order stays 0, yet a still moves behind b: reordering counts as a new arrival even
    // when the value is unchanged.
    parent->reorderChild(a, 0);
    EXPECT_EQ(children(parent), (std::vector<Node*>{b, a, c}));
    // Setting the z-order on the child re-sorts the parent's list too. b joins c at 1 and lands
    // after it.
    b->setZOrder(1);
    EXPECT_EQ(children(parent), (std::vector<Node*>{a, c, b}));
    c->setZOrder(-2);
    EXPECT_EQ(children(parent), (std::vector<Node*>{c, a, b}));
    EXPECT_EQ(c->getZOrder(), -2);
}

TEST_F(NodeTest, NegativeZOrdersDrawBelowTheirParentAndTheRestAbove) {
    LoggingNode* parent = LoggingNode::create("parent", &log_);
    scene_->addChild(parent);
    parent->addChild(LoggingNode::create("above", &log_), 0);
    parent->addChild(LoggingNode::create("below", &log_), -1);
    parent->addChild(LoggingNode::create("top", &log_), 5);
    LoggingNode* hidden = LoggingNode::create("hidden", &log_);
    hidden->setVisible(false);
    hidden->addChild(LoggingNode::create("hidden child", &log_));
    parent->addChild(hidden, 2);
    // Entering the running scene has already logged ":enter" lines. Clearing them leaves just the
    // draws of the one frame.
    log_.clear();
    runFrames(1);
    // The child at -1 draws before its parent, those at 0 and 5 after it. The hidden node at 2
    // would come between "above" and "top", but it is skipped along with its child, which was
    // never hidden itself.
    EXPECT_EQ(log_, (std::vector<std::string>{"below", "parent", "above", "top"}));
}

TEST_F(NodeTest, ChildrenAreFoundByTagAndByName) {
    Node* parent = addNode();
    Node* a = Node::create();
    a->setName("a");
    // The tag comes from the third argument here and from setTag() for b, so both children carry 7
    // and the lookup returns a, the one added first.
    parent->addChild(a, 0, 7);
    Node* b = Node::create();
    b->setTag(7);
    b->setName("b");
    parent->addChild(b);
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("b"), b);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("c"), nullptr);
    // Removes a single match, so b, with the same tag, becomes the next answer.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), b);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(NodeTest, EnteringAndLeavingTheRunningSceneReachesTheWholeBranch) {
    LoggingNode* parent = LoggingNode::create("parent", &log_);
    parent->addChild(LoggingNode::create("child", &log_));
    EXPECT_TRUE(log_.empty()) << "nothing runs outside a running scene";
    scene_->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    // The child leaves by a removal of its own, so "child:exit" precedes "parent:exit" because of
    // these two calls, not because of an order within one exit.
    parent->removeAllChildren();
    parent->removeFromParent();
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(log_, (std::vector<std::string>{"parent:enter", "child:enter", "child:exit", "parent:exit"}));
}

TEST_F(NodeTest, ANodeInsideItsOwnExitCanRemoveSiblings) {
    Node* parent = addNode();
    Node* sibling = Node::create();
    struct Leaving : Node {
        Node* sibling = nullptr;
        // Runs in the middle of the parent's removeAllChildren() and takes another child out of
        // the same list. The parent check skips a sibling that is already detached.
        void onExit() override {
            Node::onExit();
            if (sibling->getParent()) {
                sibling->removeFromParent();
            }
        }
    };
    auto* leaving = stage::createAutoreleased<Leaving>();
    ASSERT_NE(leaving, nullptr);
    leaving->sibling = sibling;
    parent->addChild(leaving);
    parent->addChild(sibling);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Ends a frame, so the release pool drops its references to these nodes after the nested
    // removal has dropped the parent's.
    runFrames(1);
}

TEST_F(NodeTest, TransformsPlaceTheAnchorOnThePositionAndRotateClockwise) {
    Node* parent = addNode();
    parent->setPosition(100, 200);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setRotation(90);
    parent->addChild(child);

    // The child's centre sits on its position, in parent units scaled by 2.
    Vec2 centre = child->convertToWorldSpace({20, 10});
    // The anchor is local (20, 10), half of 40 by 20, and sits on position (10, 0). The parent
    // turns that into 100 + 2 * 10 = 120 and 200 + 2 * 0 = 200.
    EXPECT_NEAR(centre.x, 120.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 200.0f, 1e-4f);
    // Clockwise: the child's +x axis points down in the world.
    Vec2 right = child->convertToWorldSpace({30, 10});
    // Local (30, 10) is 10 right of the centre. A clockwise quarter turn makes that 10 down, and
    // the parent's scale makes it 20: 200 - 20 = 180.
    EXPECT_NEAR(right.x, 120.0f, 1e-4f);
    EXPECT_NEAR(right.y, 180.0f, 1e-4f);
    Vec2 back = child->convertToNodeSpace(right);
    EXPECT_NEAR(back.x, 30.0f, 1e-4f);
    EXPECT_NEAR(back.y, 10.0f, 1e-4f);
    // The AR variant measures from the anchor point instead of the lower left corner, so the
    // centre comes back as zero.
    Vec2 ar = child->convertToNodeSpaceAR(centre);
    EXPECT_NEAR(ar.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ar.y, 0.0f, 1e-4f);

    stage::Rect box = child->boundingBox(); // turned a quarter: 20 wide and 40 high
    // The box is in the parent's units, so the parent's scale of 2 plays no part. Around (10, 0),
    // half of 20 by 40 puts the origin at (10 - 10, 0 - 20).
    EXPECT_NEAR(box.origin.x, 0.0f, 1e-4f);
    EXPECT_NEAR(box.origin.y, -20.0f, 1e-4f);
    EXPECT_NEAR(box.size.width, 20.0f, 1e-4f);
    EXPECT_NEAR(box.size.height, 40.0f, 1e-4f);
}

TEST_F(NodeTest, EveryGeometryChangeMovesTheNodeOnTheNextRead) {
    struct Change {
        const char* name;
        void (*apply)(Node*);
    };
    const Change changes[] = {
        {"position", [](Node* n) { n->setPosition(3, 4); }},
        {"position x", [](Node* n) { n->setPositionX(3); }},
        {"position y", [](Node* n) { n->setPositionY(4); }},
        {"anchor",
         [](Node* n) {
             n->setAnchorPoint({1, 1});
         }},
        {"content size",
         [](Node* n) {
             n->setContentSize({20, 20});
         }},
        {"ignore anchor", [](Node* n) { n->ignoreAnchorPointForPosition(true); }},
        {"scale", [](Node* n) { n->setScale(2); }},
        {"scale x", [](Node* n) { n->setScaleX(2); }},
        {"scale y", [](Node* n) { n->setScaleY(2); }},
        {"rotation", [](Node* n) { n->setRotation(45); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A fresh node for each change, so that no earlier change can account for the move.
        Node* node = Node::create();
        // With this size and anchor, local (10, 10) starts at (5, 5). It is neither the anchor nor
        // the origin, so a scale or rotation moves it as well as a new position does.
        node->setContentSize({10, 10});
        node->setAnchorPoint({0.5f, 0.5f});
        Vec2 before = node->convertToWorldSpace({10, 10}); // reads, and caches, the transform
        change.apply(node);
        EXPECT_NE(node->convertToWorldSpace({10, 10}), before);
    }
}

TEST_F(NodeTest, IgnoringTheAnchorPutsTheOriginOnThePosition) {
    Node* node = addNode();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->ignoreAnchorPointForPosition(true);
    node->setPosition(10, 10);
    // With the anchor in use, the origin would be at (10 - 50, 10 - 25) = (-40, -15).
    EXPECT_EQ(node->convertToWorldSpace({0, 0}), Vec2(10, 10));
    EXPECT_EQ(node->boundingBox(), stage::Rect(10, 10, 100, 50));
}

TEST_F(NodeTest, OpacityCascadesToChildrenUnlessTurnedOff) {
    Node* parent = addNode();
    parent->setOpacity(128);
    Node* child = Node::create();
    child->setOpacity(128);
    parent->addChild(child);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, shown as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, AHiddenAncestorHidesTheWholeBranch) {
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    EXPECT_TRUE(child->isVisibleInTree());
    parent->setVisible(false);
    // isVisible() reports the node's own flag alone, while isVisibleInTree() also asks its
    // ancestors.
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(child->isVisibleInTree());
    parent->setVisible(true);
    child->setVisible(false);
    EXPECT_TRUE(parent->isVisibleInTree());
    EXPECT_FALSE(child->isVisibleInTree());
}

TEST_F(NodeTest, TheUserObjectIsRetainedWhileSet) {
    bool destroyed = false;
    Node* node = addNode();
    node->setUserObject(stagetest::TrackedNode::create(&destroyed));
    // The end of the frame drops the pool's reference, so from here the node's own reference keeps
    // the object alive. Clearing it below destroys the object at once, with no further frame.
    runFrames(1);
    EXPECT_FALSE(destroyed);
    node->setUserObject(nullptr);
    EXPECT_TRUE(destroyed);
}

} // namespace
