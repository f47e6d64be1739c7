#include "stage/Director.h"
#include "stage/Node.h"
#include "stage/ReleasePool.h"
#include "stage/backend/null/NullBackend.h"

#include <gtest/gtest.h>

namespace {

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { stage::Director::getInstance().setBackend(std::make_unique<stage::NullBackend>()); }
    void TearDown() override { stage::Director::getInstance().reset(); }
};

TEST_F(NodeTest, EqualZOrdersKeepArrivalOrder) {
    stage::Node* parent = stage::Node::create();
    stage::Node* a = stage::Node::create();
    stage::Node* b = stage::Node::create();
    stage::Node* c = stage::Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    ASSERT_EQ(parent->getChildren().size(), 3u);
    EXPECT_EQ(parent->getChildren()[0], b);
    EXPECT_EQ(parent->getChildren()[1], a);
    EXPECT_EQ(parent->getChildren()[2], c);
}

} // namespace
