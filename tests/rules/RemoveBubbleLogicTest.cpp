/*
 * Checks the pop, fall and completion rules of a bubble board. A test lays out a level with
 * LevelBuilder, opens it through the fixture, and then either fires a shot and steps frames or
 * calls the rule logic directly on the grid. Changes to the grid show at once after a direct call,
 * while pops, drops and the end of the game need frames to pass. Outcomes are read from the grid,
 * from the bubbles and from the harness's recorder. A level has to be open before the fixture's
 * other helpers are used, because they go through the harness's board.
 */
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

using board_test::BoardHarness;
using board_test::LevelBuilder;

namespace {

// The straight shot from the launcher attaches at (1, 5): under the middle of row 0.
constexpr int kShotRow = 1;
// A cell (1, c) touches (0, c) and (0, c + 1), so a shot landing here joins a pair of its key at
// columns 5 and 6 of row 0.
constexpr int kShotCol = 5;

class RemoveBubbleLogicTest : public ::testing::Test {
protected:
    // Frames are stepped until the level is playable only if a board came back. EXPECT_TRUE is not
    // fatal, so a failure is recorded and the test carries on.
    MapLayer* open(const LevelBuilder& level) {
        MapLayer* board = h.open(level);
        EXPECT_TRUE(board && h.untilPlayable());
        return board;
    }
    RemoveBubbleLogic& rules() { return *h.board->getRuleLogic(); }
    // The target takes its x from ready position 1, which makes the path vertical.
    void shootStraightUp() { h.shoot({h.board->getReadyPos(1).x, 1000.0f}); }
    Bubble* at(int row, int col) { return h.board->grid().bubbleAt(row, col); }
    // A grid bubble of key added at cell without any rule running.
    Bubble* place(int row, int col, const std::string& key) {
        // The new bubble is entered in three places below: the container, its grid cell and the
        // grid's list.
        Bubble* b = Bubble::create(BubbleData::SharedBubbleDate()->GetBubbleDateByKey(key), h.board);
        b->initBody(h.board->getWorld(), h.board->getGridAnchor(), RowCol{row, col}, true, 2);
        h.board->getBubbleContainer()->addChild(b, 5000);
        h.board->grid().setBubble(row, col, b);
        h.board->grid().addToList(b);
        return b;
    }

    // gtest builds a new fixture for each test, so the recordings start empty every time.
    BoardHarness h;
};

TEST_F(RemoveBubbleLogicTest, GroupOfThreePopsOneAfterAnotherSevenHundredthsApart) {
    open(LevelBuilder().row(0, "lan lan lan lan lan hong hong lan lan lan lan").shots({"hong"}));
    shootStraightUp();
    // A matching group leaves the grid in the frame of the attach, so the landed bubble may never
    // be seen in its cell. The recorded combo therefore ends the wait too.
    ASSERT_TRUE(
        h.runUntil([&] { return at(kShotRow, kShotCol) != nullptr || !h.recorder.combos.empty(); }, 120));
    // The attach happened in this frame: the three cells are empty, their pops are waiting.
    EXPECT_EQ(h.recorder.combos, std::vector<int>{1});
    EXPECT_EQ(h.keyAt(0, 5), "");
    EXPECT_EQ(h.keyAt(0, 6), "");
    EXPECT_EQ(h.keyAt(kShotRow, kShotCol), "");
    EXPECT_EQ(h.recorder.removalsStarted.size(), 3u);
    std::vector<Bubble*> popping = h.recorder.removalsStarted;
    // The pointers are read after the pops have run, so the test holds its own references until
    // the releases at the end.
    for (Bubble* b : popping) {
        b->retain();
    }
    // Removal index i pops i x 0.07 s after the attach, counting the attach frame's own step: with
    // frames of 1/60 s the pops come 4, 8 and 12 frames later.
    std::vector<int> popFrame(3, -1);
    // After frame n, (n + 1) / 60 s have passed since the attach. Index 1 is due at 0.07 s: frame
    // 3 gives 0.067 s, too early, and frame 4 gives 0.083 s. Index 3 is due at 0.21 s and pops on
    // frame 12, at 0.217 s.
    for (int frame = 1; frame <= 30; ++frame) {
        h.frames(1);
        for (std::size_t i = 0; i < 3; ++i) {
            if (popFrame[i] < 0 && popping[i]->getIsRemoveBack()) {
                popFrame[i] = frame;
            }
        }
    }
    EXPECT_EQ(popping[0]->getIRemoveIndex(), 1);
    EXPECT_EQ(popping[0]->getRowIndex(), kShotRow) << "the attached bubble pops first";
    EXPECT_EQ(popFrame, (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(h.recorder.scores, (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(h.recorder.cue("eliminate"), 3);
    // 11 bubbles in row 0 plus the shot, less the three popped.
    EXPECT_EQ(h.bubbleCount(), 9);
    for (Bubble* b : popping) {
        b->release();
    }
}

TEST_F(RemoveBubbleLogicTest, GroupOfTwoPopsNothingAndResetsTheCombo) {
    open(LevelBuilder().row(0, "lan lan lan lan lan hong lan lan lan lan lan").shots({"hong"}));
    ASSERT_TRUE(h.shootAndSettle({h.board->getReadyPos(1).x, 1000.0f}));
    EXPECT_EQ(h.keyAt(0, 5), "hong");
    EXPECT_EQ(h.keyAt(kShotRow, kShotCol), "hong");
    // A miss is recorded as well, as a combo of 0.
    EXPECT_EQ(h.recorder.combos, std::vector<int>{0});
    EXPECT_EQ(h.recorder.cue("noeliminate"), 1);
    EXPECT_TRUE(h.recorder.removalsStarted.empty());
}

TEST_F(RemoveBubbleLogicTest, CombosCountConsecutiveSuccessfulShots) {
    open(LevelBuilder().row(0, "lan lan lan lan lan lan lan lan lan lan lan").shots({"lan"}));
    Bubble* a = place(1, 0, "hong");
    Bubble* b = place(1, 1, "hong");
    // Calling the rule directly stands in for a landed shot, so no frames are needed between the
    // steps.
    rules().execClearBubble(b); // a miss: two only
    EXPECT_EQ(rules().getComboCount(), 0);
    Bubble* c = place(1, 2, "hong");
    rules().execClearBubble(c);
    EXPECT_EQ(rules().getComboCount(), 1);
    // This one matches the lan bubbles of row 0 above it, so the streak goes on with a different
    // key.
    Bubble* d = place(1, 3, "lan");
    rules().execClearBubble(d);
    EXPECT_EQ(rules().getComboCount(), 2);
    EXPECT_EQ(h.recorder.combos, (std::vector<int>{0, 1, 2}));
    (void)a;
}

TEST_F(RemoveBubbleLogicTest, GroupsDoNotJoinThroughAnotherKey) {
    open(LevelBuilder().row(0, "hong hong lan hong hong lan lan lan lan lan lan").shots({"hong"}));
    const std::vector<RowCol> group = rules().findSameBubble(at(0, 0));
    EXPECT_EQ(group, (std::vector<RowCol>{{0, 0}, {0, 1}}));
    // The pair is found as a group above but is too small to clear, so the result is empty. A null
    // start gives an empty result too.
    EXPECT_TRUE(rules().findClearBubble(at(0, 0)).empty());
    EXPECT_TRUE(rules().findClearBubble(nullptr).empty());
    // Breadth first in neighbour order, the start first.
    const std::vector<RowCol> blues = rules().findSameBubble(at(0, 7));
    EXPECT_EQ(blues, (std::vector<RowCol>{{0, 7}, {0, 6}, {0, 8}, {0, 5}, {0, 9}, {0, 10}}));
}

TEST_F(RemoveBubbleLogicTest, CutOffBranchFallsExceptTheKindsThatPopInPlace) {
    LevelBuilder level;
    // A branch hanging from (0, 5) only: (1, 4) and (1, 5) are its neighbours below.
    level.row(0, "lan lan lan . . hong . . lan lan lan");
    level.bubble(1, 4, "lv").bubble(1, 5, "shitou");
    level.bubble(2, 4, "kongqi").bubble(2, 5, "heidong").bubble(2, 6, "cat");
    level.bubble(3, 5, "baoshi_icon").bubble(3, 4, "zi");
    level.shots({"lan"});
    open(level);
    // Indexing by key works because each key occurs once in the branch. The key lists further down
    // must use only these names, since operator[] would insert a null pointer for an unknown one.
    std::map<std::string, Bubble*> branch;
    for (auto [row, col] :
         std::vector<std::pair<int, int>>{{1, 4}, {1, 5}, {2, 4}, {2, 5}, {2, 6}, {3, 4}, {3, 5}}) {
        Bubble* b = at(row, col);
        ASSERT_TRUE(b) << row << "," << col;
        branch[b->getData().key] = b;
        b->retain();
    }
    // Taking the bubble out does not drop what hung on it. The search for loose cells and the fall
    // are separate calls, in this order.
    rules().removeBubble(at(0, 5));
    rules().FallBubble(rules().checkFallBubble());
    for (const auto& [key, b] : branch) {
        EXPECT_EQ(at(b->getRowIndex(), b->getColumnIndex()), nullptr) << key;
    }
    for (const char* falls : {"lv", "zi"}) {
        EXPECT_TRUE(branch[falls]->getIsfall()) << falls;
        EXPECT_FALSE(branch[falls]->getIsWaitRemove()) << falls;
    }
    for (const char* pops : {"shitou", "kongqi", "heidong", "cat", "baoshi_icon"}) {
        EXPECT_FALSE(branch[pops]->getIsfall()) << pops;
        // Either state counts, as the pop may be waiting for its turn or already under way.
        EXPECT_TRUE(branch[pops]->getIsWaitRemove() || branch[pops]->getIsRemoving()) << pops;
    }
    // The rest of row 0 and what hangs on it stays.
    EXPECT_EQ(h.keyAt(0, 0), "lan");
    for (const auto& [key, b] : branch) {
        b->release();
    }
}

TEST_F(RemoveBubbleLogicTest, EmptyTopRowDropsTheWholeField) {
    open(LevelBuilder()
             .row(0, "lan . . . . . . . . . .")
             .row(1, "lan lan lan")
             .row(2, "hong hong")
             .shots({"lan"}));
    rules().removeBubble(at(0, 0));
    const std::vector<RowCol> falling = rules().checkFallBubble();
    // Row 1 still hangs together, but without a bubble in row 0 nothing holds it. The cells are
    // listed row by row, from left to right.
    EXPECT_EQ(falling, (std::vector<RowCol>{{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}}));
    rules().FallBubble(falling);
    EXPECT_EQ(h.bubbleCount(), 0);
}

TEST_F(RemoveBubbleLogicTest, FallenBubblesDropIntoTheJarsAndScore) {
    open(LevelBuilder().row(0, "lan").row(1, "hong hong hong hong hong").shots({"lan"}));
    rules().removeBubble(at(0, 0));
    rules().FallBubble(rules().checkFallBubble());
    // Each of the five fallen bubbles must bring a score within 600 frames.
    ASSERT_TRUE(h.runUntil([&] { return h.recorder.bigScores.size() >= 5; }, 600));
    for (int points : h.recorder.bigScores) {
        EXPECT_TRUE(points == 200 || points == 500 || points == 1000 || points % 10 == 0) << points;
    }
    EXPECT_GE(h.recorder.cue("b_drop_green"), 1);
}

TEST_F(RemoveBubbleLogicTest, ShotIntoTheTopBarAttachesAtItsCell) {
    // The gap at columns 4 to 6 lets the shot through to row 0. It has no neighbour of its own key
    // there, so it stays.
    open(LevelBuilder().row(0, "lan lan lan lan . . . lan lan lan lan").shots({"hong"}));
    ASSERT_TRUE(h.shootAndSettle({h.board->getReadyPos(1).x, 1000.0f}));
    EXPECT_EQ(h.keyAt(0, 5), "hong");
}

TEST_F(RemoveBubbleLogicTest, CompletionClearsTheFieldThrowsTheShotsAndReportsAtRest) {
    open(LevelBuilder()
             .row(0, "lan lan lan lan lan lan lan lan lan lan lan")
             .row(1, "hong hong")
             .shots({"lan"}));
    // Two shots are left over. Each is thrown for a bonus and lowers the count by one, which gives
    // the two entries of 1 in reduced and a final count of 0.
    h.recorder.shots = 2;
    rules().completiong();
    rules().completiong(); // a second call changes nothing
    EXPECT_TRUE(rules().getIsFinished());
    EXPECT_TRUE(h.board->getIsLevelCompleted());
    EXPECT_EQ(h.recorder.cue("complete"), 1);
    EXPECT_EQ(h.recorder.cue("fire_end"), 1);
    EXPECT_EQ(h.bubbleCount(), 0);
    ASSERT_TRUE(h.runUntil([&] { return h.recorder.gameOvers > 0; }, 1800));
    EXPECT_EQ(h.recorder.gameOvers, 1);
    EXPECT_EQ(h.recorder.reduced, (std::vector<int>{1, 1}));
    EXPECT_EQ(h.recorder.cue("bonus"), 2);
    EXPECT_EQ(h.recorder.shots, 0);
    EXPECT_FALSE(h.board->getChildByTag(76532));
}

TEST_F(RemoveBubbleLogicTest, CompletionWaitsForAShotInFlight) {
    open(LevelBuilder().row(0, "lan lan lan lan lan lan lan lan lan lan lan").shots({"hong"}));
    h.shoot({h.board->getReadyPos(1).x, 1000.0f});
    // One frame is too short for the shot to land, so the completion request arrives while it is
    // still flying.
    h.frames(1);
    rules().completiong();
    EXPECT_FALSE(rules().getIsFinished()) << "the shot in flight is popped first";
    h.frames(40);
    EXPECT_TRUE(rules().getIsFinished());
}

TEST_F(RemoveBubbleLogicTest, LastShotWaitsForRestBeforeTheDecision) {
    open(LevelBuilder().row(0, "lan lan lan lan lan hong hong lan lan lan lan").shots({"hong"}));
    h.recorder.shots = 1;
    shootStraightUp();
    EXPECT_EQ(h.recorder.shots, 0);
    // The count is already 0, but 20 frames later the game over must still be held back. It is
    // then reported exactly once.
    h.frames(20);
    EXPECT_EQ(h.recorder.gameOvers, 0) << "pops still running";
    ASSERT_TRUE(h.runUntil([&] { return h.recorder.gameOvers > 0; }, 600));
    EXPECT_EQ(h.recorder.gameOvers, 1);
}

} // namespace
