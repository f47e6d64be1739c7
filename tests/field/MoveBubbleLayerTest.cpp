/*
 * Opens boards of plain rows at chosen depths and steps them frame by frame to check how the field
 * scrolls. A deep field starts with an intro that moves the container upward; a field of two rows
 * skips it. Later the layer tries to bring the lowest bubble into a band of screen heights, moving
 * the field up or down when the grid changes. The board is reached through the harness, so a test
 * opens a level first, then waits until it is playable and settled if it needs the field at rest.
 */
#include "board/Bubble.h"
#include "field/MoveLayerUtility.h"
#include "stage/Director.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

using board_test::BoardHarness;
using board_test::LevelBuilder;

namespace {

class MoveBubbleLayerTest : public ::testing::Test {
protected:
    // Call it only after h.open has succeeded: it dereferences the board the harness holds.
    MoveBubbleLayer& scrolling() { return *h.board->getMoveLayer(); }
    // A field rows deep: plain rows of blue.
    static LevelBuilder deepField(int rows) {
        return LevelBuilder().fill(0, rows - 1, "lan").shots({"hong"});
    }

    BoardHarness h;
};

TEST_F(MoveBubbleLayerTest, BandOfATallScreenIsSixtyUnitsAroundTheMiddle) {
    ASSERT_TRUE(h.open(deepField(3)));
    EXPECT_EQ(scrolling().getLowerBound(), 610);
    EXPECT_EQ(scrolling().getUpperBound(), 670);
}

TEST_F(MoveBubbleLayerTest, IntroScrollsUpFastWithoutBodiesAndEndsAtTheLowerBound) {
    ASSERT_TRUE(h.open(deepField(30)));
    EXPECT_TRUE(scrolling().getIsMoving());
    EXPECT_FALSE(scrolling().getIntroDone());
    for (Bubble* b : h.board->grid().bubbles()) {
        ASSERT_EQ(b->GetBody(), nullptr) << "the intro moves the container, not bodies";
    }
    const float before = scrolling().getLowestY();
    h.frames(1);
    // Two frames run, yet the expected rise is one step of 9.6 units (0.1 x 3 x 32), so only one
    // of the two shows in the lowest height.
    h.frames(1);
    const float after = scrolling().getLowestY();
    EXPECT_NEAR(after - before, 9.6f, 0.01f) << "0.1 m x 3 per frame";
    ASSERT_TRUE(h.runUntil([&] { return scrolling().getIntroDone(); }, 2000));
    EXPECT_GE(scrolling().getLowestY(), static_cast<float>(scrolling().getLowerBound()));
    // The intro stops on the first step that reaches the bound, so it can overshoot by no more
    // than one step: 9.6 units, with 0.1 for rounding.
    EXPECT_LT(scrolling().getLowestY(), static_cast<float>(scrolling().getLowerBound()) + 9.7f);
    EXPECT_FALSE(scrolling().getIsMoving());
    EXPECT_FLOAT_EQ(scrolling().getStep(), 0.1f);
    EXPECT_TRUE(h.board->getDownLayer()) << "the bottom field arrives with the intro's end";
    EXPECT_EQ(h.recorder.cue("useMaoQiuBubbleTool"), 1);
    EXPECT_FALSE(h.board->getIsSetUpFinished()) << "the launcher follows half a second later";
    h.frames(31);
    EXPECT_TRUE(h.board->getIsSetUpFinished());
    EXPECT_TRUE(h.board->launcher().getCurrentShot());
}

TEST_F(MoveBubbleLayerTest, TouchDuringTheIntroSpeedsItUpAndReleaseSlowsIt) {
    ASSERT_TRUE(h.open(deepField(30)));
    h.frames(1);
    h.press({360, 800});
    EXPECT_TRUE(h.lastClaimed);
    // The press multiplies the intro's step of 0.3 by 5.5, giving 1.65.
    EXPECT_FLOAT_EQ(scrolling().getStep(), 0.3f * 5.5f);
    h.release({360, 800});
    // The release puts the step at 0.1, not back at the intro's 0.3, so the presses that follow
    // start from there.
    EXPECT_FLOAT_EQ(scrolling().getStep(), 0.1f);
    h.press({360, 800});
    // A second press without a release multiplies again: 0.1 x 5.5 x 5.5 = 3.025.
    h.press({360, 800});
    EXPECT_FLOAT_EQ(scrolling().getStep(), 0.1f * 5.5f * 5.5f);
}

TEST_F(MoveBubbleLayerTest, ShortFieldNeedsNoIntro) {
    ASSERT_TRUE(h.open(deepField(2)));
    EXPECT_FALSE(scrolling().getIsMoving());
    h.frames(1);
    EXPECT_TRUE(scrolling().getIntroDone());
    EXPECT_TRUE(h.board->getDownLayer());
    EXPECT_FALSE(h.board->launcher().getCurrentShot());
    h.frames(31);
    EXPECT_TRUE(h.board->launcher().getCurrentShot());
}

TEST_F(MoveBubbleLayerTest, FieldComesDownUntilTheTopIsThirtyUnitsUnderThePanel) {
    ASSERT_TRUE(h.open(deepField(2)));
    ASSERT_TRUE(h.untilPlayable());
    ASSERT_TRUE(h.untilSettled());
    // Two rows never reach the band; the field stops at the panel limit instead.
    EXPECT_GT(scrolling().getLowestY(), static_cast<float>(scrolling().getUpperBound()));
    // The offset goes down with the field, so a sum of zero puts the top exactly 30 units under
    // the panel; one step of 3.2 units may carry it further, hence the floor of -3.3.
    EXPECT_LE(h.board->getFieldOffset() + h.recorder.panel.height + 30.0f, 0.0f);
    EXPECT_GT(h.board->getFieldOffset() + h.recorder.panel.height + 30.0f, -3.3f);
}

TEST_F(MoveBubbleLayerTest, FieldMovesDownAfterTheBottomIsClearedAndUpAfterALowAttach) {
    ASSERT_TRUE(h.open(deepField(24)));
    ASSERT_TRUE(h.untilPlayable());
    ASSERT_TRUE(h.untilSettled());
    const float settledOffset = h.board->getFieldOffset();
    // Clear the lowest two rows: the lowest bubble rises above the band and the field comes down.
    RemoveBubbleLogic& rules = *h.board->getRuleLogic();
    for (int row = 22; row <= 23; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            rules.removeBubble(h.board->grid().bubbleAt(row, col));
        }
    }
    // The move need not start in the frame of the removals, so the test waits for it before it
    // measures the speed.
    ASSERT_TRUE(h.runUntil([&] { return scrolling().getMovingDown(); }, 120));
    const float start = h.board->getFieldOffset();
    h.frames(2);
    // The offset shrinks as the field comes down, so the start value is the larger one: 2 frames x
    // 3.2 = 6.4.
    EXPECT_NEAR(start - h.board->getFieldOffset(), 6.4f, 0.5f) << "3.2 units per frame";
    ASSERT_TRUE(h.untilSettled(1200));
    EXPECT_LE(scrolling().getLowestY(), static_cast<float>(scrolling().getUpperBound()));
    EXPECT_LT(h.board->getFieldOffset(), settledOffset);
    // A new bubble below the lowest row: the field moves up until it sits at the lower bound.
    rules.fixationNewBubble(BubbleData::SharedBubbleDate()->GetBubbleDateByKey("lan"), RowCol{22, 5});
    // Row 22 is filled first so that this bubble has a neighbour above it to hang from.
    rules.fixationNewBubble(BubbleData::SharedBubbleDate()->GetBubbleDateByKey("lan"), RowCol{23, 5});
    ASSERT_TRUE(h.runUntil([&] { return scrolling().getMovingUp(); }, 120));
    ASSERT_TRUE(h.untilSettled(1200));
    EXPECT_GE(scrolling().getLowestY(), static_cast<float>(scrolling().getLowerBound()));
}

TEST_F(MoveBubbleLayerTest, OnlyTheThirteenLowestRowsHaveBodiesAndPictures) {
    ASSERT_TRUE(h.open(deepField(40)));
    ASSERT_TRUE(h.untilPlayable(3000));
    h.frames(2);
    const int lowest = scrolling().getLowestRow();
    ASSERT_EQ(lowest, 39);
    for (Bubble* b : h.board->grid().bubbles()) {
        // With 39 as the lowest row the limit is 39 - 12 = 27: rows 27 to 39 are the thirteen
        // awake ones, and row 26 is the first asleep.
        const bool near = b->getRowIndex() >= lowest - 12;
        EXPECT_EQ(b->GetBody() != nullptr, near) << "row " << b->getRowIndex();
        EXPECT_EQ(b->getDisplayNode()->isVisible(), near) << "row " << b->getRowIndex();
        EXPECT_EQ(b->getIsSleep(), !near);
    }
}

TEST_F(MoveBubbleLayerTest, NoDecisionWhileARemovalIsPending) {
    ASSERT_TRUE(h.open(deepField(24)));
    ASSERT_TRUE(h.untilPlayable());
    ASSERT_TRUE(h.untilSettled());
    Bubble* b = h.board->grid().bubbleAt(23, 0);
    b->setIRemoveIndex(30); // a long wait before the pop
    h.board->getRuleLogic()->removeBubble(b);
    for (int col = 1; col < 11; ++col) {
        h.board->getRuleLogic()->removeBubble(h.board->grid().bubbleAt(23, col));
    }
    h.frames(20);
    EXPECT_FALSE(scrolling().getMovingDown()) << "the popping row keeps the field where it is";
}

TEST_F(MoveBubbleLayerTest, CellsOffTheBoardOrGivenTwiceAreLeftOut) {
    std::vector<std::string> warnings;
    stage::setLogSink([&](stage::LogLevel level, const std::string& tag, const std::string& message) {
        if (level >= stage::LogLevel::Warning && tag == "field") {
            warnings.push_back(message);
        }
    });
    LevelBuilder level;
    level.row(0, "lan lan").bubble(0, 1, "hong").bubble(250, 0, "hong").bubble(1, 10, "hong").tile(-1, 0);
    ASSERT_TRUE(h.open(level.shots({"hong"})));
    stage::setLogSink({});
    EXPECT_EQ(h.bubbleCount(), 2);
    EXPECT_EQ(h.keyAt(0, 1), "lan") << "the first entry of a cell wins";
    // One warning for each entry left out: the second bubble in cell (0, 1), row 250, column 10 of
    // row 1 and the tile in row -1.
    EXPECT_EQ(warnings.size(), 4u);
    EXPECT_TRUE(h.untilPlayable()) << "the rest of the level plays";
}

TEST(MoveBubbleLayerWideTest, WideScreenUsesTheLowerBand) {
    BoardHarness wide({1536, 2048});
    ASSERT_TRUE(wide.open(LevelBuilder().fill(0, 2, "lan")));
    EXPECT_EQ(wide.board->getMoveLayer()->getLowerBound(), 738);
    EXPECT_EQ(wide.board->getMoveLayer()->getUpperBound(), 798);
    // Scaled to a height of 1280 this screen is 960 wide; the 240 units left beside a board of 720
    // make 120 a side.
    EXPECT_FLOAT_EQ(wide.board->getSideBarShift(), 120.0f);
    EXPECT_FLOAT_EQ(wide.board->getPositionX(), 120.0f);
}

// With side bars the board is drawn lower; a field too short for the band still comes down only
// until its top row is 30 units under the panel as the player sees it.
TEST(MoveBubbleLayerWideTest, FieldComesDownUntilTheTopIsThirtyUnitsUnderThePanelAsItIsSeen) {
    for (const stage::Size frame : {stage::Size{720, 1280}, stage::Size{1536, 2048}}) {
        SCOPED_TRACE(frame.width);
        BoardHarness h(frame);
        ASSERT_TRUE(h.open(LevelBuilder().fill(0, 1, "lan").shots({"hong"})));
        ASSERT_TRUE(h.untilPlayable());
        ASSERT_TRUE(h.untilSettled());
        const stage::Node* top = h.board->grid().bubbleAt(0, 0)->getDisplayNode();
        ASSERT_NE(top, nullptr);
        // The position is converted through the parent, so the board's shift on wide screens
        // counts; 32.5 goes from the bubble's centre to its top edge.
        const float topEdge = top->getParent()->convertToWorldSpace(top->getPosition()).y + 32.5f;
        const float panelBottom =
            stage::Director::getInstance().getVisibleSize().height - h.recorder.panel.height;
        EXPECT_GE(panelBottom - topEdge, 29.5f) << "a spring of the field may give a little";
        // 30 units plus one step of 3.2 is 33.2, just inside this limit.
        EXPECT_LT(panelBottom - topEdge, 33.3f);
    }
}

} // namespace
