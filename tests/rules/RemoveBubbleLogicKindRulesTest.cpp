/*
 * Checks how special bubbles act when they are shot, hit, or sit beside something that pops. A
 * test builds a level, opens it in the harness and waits until it can be played. It then either
 * fires a shot and runs the board, or calls the rules directly, often after putting contacts into
 * the listener's queue by hand, which leaves flight and physics out. Results are read from the
 * grid, from flags on the bubbles, and from the scores and cues the harness recorded. A bubble
 * that is to be looked at after its removal is held by a reference first.
 */
#include "stage/Director.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

using board_test::BoardHarness;
using board_test::LevelBuilder;

namespace {

// Eleven keys fill an even row from edge to edge; odd rows are shifted by half a cell and hold
// ten.
const char* const kBlueRow = "lan lan lan lan lan lan lan lan lan lan lan";

class SpecialBubbleTest : public ::testing::Test {
protected:
    // Comes first in a test: the accessors below go through the board that the harness has once
    // the level is open.
    void open(const LevelBuilder& level) {
        ASSERT_TRUE(h.open(level));
        ASSERT_TRUE(h.untilPlayable());
    }
    RemoveBubbleLogic& rules() { return *h.board->getRuleLogic(); }
    ContactListener& listener() { return *h.board->getContactListener(); }
    Bubble* at(int row, int col) { return h.board->grid().bubbleAt(row, col); }
    Bubble* shot() { return h.board->launcher().getCurrentShot(); }
    // The aim point has the x of the ready position, so the flight is vertical. It runs up through
    // column 5 of the even rows and between columns 4 and 5 of the odd ones.
    void shootStraightUp() { h.shoot({h.board->getReadyPos(1).x, 1000.0f}); }
    // Gives null for a null bubble or one without a body, so a test can assert on the result
    // instead of crashing here.
    static b2Fixture* fixture(Bubble* b) {
        return b && b->GetBody() ? b->GetBody()->GetFixtureList() : nullptr;
    }
    // Stands in for a physics contact. The shooter's fixture goes first and the target's second,
    // and nothing happens until the matching dispose rule is called.
    void queue(ContactQueue q, Bubble* shooter, Bubble* target) {
        listener().queue(q).push_back(Contact{fixture(shooter), fixture(target)});
    }
    // Keeps b alive past its removal so the test can look at it.
    Bubble* keep(Bubble* b) {
        kept_.emplace_back(b);
        return b;
    }

    BoardHarness h;

private:
    // Declared after h, so it is destroyed before it: the references are let go while the harness
    // still exists.
    std::vector<stage::RefPtr<Bubble>> kept_;
};

TEST_F(SpecialBubbleTest, ShotFliesThroughAnAirBubbleAndPopsIt) {
    open(LevelBuilder().row(0, "lan lan lan lan lan kongqi lan lan lan lan lan").shots({"hong"}));
    Bubble* air = keep(at(0, 5));
    ASSERT_TRUE(h.shootAndSettle({h.board->getReadyPos(1).x, 1000.0f}));
    EXPECT_TRUE(air->getIsRemoving());
    // Popping the air bubble scores 20; the search allows for other scores recorded around it.
    EXPECT_NE(std::find(h.recorder.scores.begin(), h.recorder.scores.end(), 20), h.recorder.scores.end());
    // The shot flew on to the top bar and took the air bubble's cell.
    EXPECT_EQ(h.keyAt(0, 5), "hong");
}

TEST_F(SpecialBubbleTest, LightningShotClearsItsRowWhateverTheKinds) {
    LevelBuilder level;
    level.row(0, "lan lan shitou heidong lan shandian baoshi_icon lan kongqi lan lan").row(1, "hong hong");
    open(level.shots({"huang"}));
    // Row 1 hangs only from row 0, so clearing row 0 must bring it down as well. Held here because
    // the fall takes the bubble out of the grid.
    Bubble* fallen = keep(at(1, 0));
    ASSERT_TRUE(h.shootAndSettle({h.board->getReadyPos(1).x, 1000.0f}));
    for (int col = 0; col < 11; ++col) {
        EXPECT_EQ(h.keyAt(0, col), "") << col;
    }
    EXPECT_TRUE(fallen->getIsfall()) << "what hung on row 0 falls";
    EXPECT_EQ(h.bubbleCount(), 0) << "the shot did not attach";
    EXPECT_GE(h.recorder.cue("lightning"), 1);
}

TEST_F(SpecialBubbleTest, AttachingNextToTwoLightningBubblesClearsBothRows) {
    LevelBuilder level;
    level.row(0, "lan lan lan lan lan shandian lan lan lan lan lan")
        .row(1, "lan lan lan lan . . shandian lan lan lan");
    open(level.shots({"hong"}));
    // Placed directly, without a flight. Cell (1, 5) touches (0, 5) and (0, 6) above it and (1, 4)
    // and (1, 6) beside it, so it meets the lightning at (0, 5) and the one at (1, 6) at the same
    // time.
    rules().fixationNewBubble(BubbleData::SharedBubbleDate()->GetBubbleDateByKey("hong"), RowCol{1, 5});
    for (int col = 0; col < 11; ++col) {
        EXPECT_EQ(h.keyAt(0, col), "") << "row 0, " << col;
        // Row 1 ends at column 9; for column 10 the key is expected to be empty too.
        EXPECT_EQ(h.keyAt(1, col), "") << "row 1, " << col;
    }
}

TEST_F(SpecialBubbleTest, BlackHoleSwallowsTwoShotsAndBreaksOnTheThird) {
    open(LevelBuilder().row(0, "lan lan lan lan lan heidong lan lan lan lan lan").shots({"hong"}));
    Bubble* hole = keep(at(0, 5));
    for (int shotNumber = 1; shotNumber <= 2; ++shotNumber) {
        ASSERT_TRUE(h.shootAndSettle({h.board->getReadyPos(1).x, 1000.0f}));
        EXPECT_EQ(h.bubbleCount(), 11) << "shot " << shotNumber << " vanished";
        // The hole starts with three lives: 2 are left after the first shot and 1 after the
        // second. The count of 11 shows that the shot was not added to the field.
        EXPECT_EQ(hole->getLefe(), 3 - shotNumber);
        EXPECT_TRUE(h.recorder.scores.empty());
    }
    ASSERT_TRUE(h.shootAndSettle({h.board->getReadyPos(1).x, 1000.0f}));
    EXPECT_EQ(h.keyAt(0, 5), "");
    EXPECT_EQ(h.recorder.scores, std::vector<int>{300});
    EXPECT_EQ(h.recorder.cue("blackhole"), 1);
    // The third shot is swallowed too, so its cue sounds three times although the hole breaks only
    // once.
    EXPECT_EQ(h.recorder.cue("dropinblackhole"), 3);
}

TEST_F(SpecialBubbleTest, BlackHoleLivesRunOutAtOne) {
    open(LevelBuilder().row(0, "heidong").shots({"hong"}));
    Bubble* hole = at(0, 0);
    EXPECT_TRUE(hole->reduceLife());
    EXPECT_EQ(hole->getLefe(), 2);
    EXPECT_TRUE(hole->reduceLife());
    EXPECT_EQ(hole->getLefe(), 1);
    // False means there was no life to spare, and the count stays at 1 instead of reaching 0. That
    // is why three lives take two hits and the third one breaks the hole.
    EXPECT_FALSE(hole->reduceLife());
    EXPECT_EQ(hole->getLefe(), 1);
}

// A red gem core at (2, 5) with its ring, hanging from two full rows.
LevelBuilder gemLevel(const std::string& shotKey) {
    LevelBuilder level;
    // The two gaps are (1, 4) and (1, 5), which the upper part of the ring fills. Through them the
    // gem touches row 0 and does not count as cut off.
    level.row(0, kBlueRow).row(1, "lan lan lan lan . . lan lan lan lan");
    level.bubble(2, 5, "baoshi", 0, 1);
    // These are the six neighbours of (2, 5). In an even row the diagonal ones lie at columns 4
    // and 5 of the rows above and below.
    for (auto [row, col] : std::vector<std::pair<int, int>>{{2, 4}, {2, 6}, {1, 5}, {3, 5}, {1, 4}, {3, 4}}) {
        level.bubble(row, col, "baoshi", 1, 1);
    }
    return level.shots({shotKey});
}

TEST_F(SpecialBubbleTest, SameColouredShotBurstsTheGemWithItsRing) {
    open(gemLevel("hong"));
    const int before = h.bubbleCount();
    ASSERT_TRUE(h.shootAndSettle({h.board->getReadyPos(1).x, 1000.0f}));
    EXPECT_EQ(h.keyAt(2, 5), "");
    for (auto [row, col] : std::vector<std::pair<int, int>>{{2, 4}, {2, 6}, {1, 5}, {3, 5}, {1, 4}, {3, 4}}) {
        EXPECT_EQ(h.keyAt(row, col), "") << row << "," << col;
    }
    // The field starts with 11 + 8 + 7 = 26 bubbles and ends with 19: the core and its six ring
    // cells go, the shot does not stay, and the blue rows still hang from the top.
    EXPECT_EQ(h.bubbleCount(), before - 7);
    EXPECT_EQ(h.recorder.cue("gembreak"), 1);
}

TEST_F(SpecialBubbleTest, OtherColouredShotRecoloursTheGemAndAttaches) {
    open(gemLevel("lan"));
    Bubble* core = keep(at(2, 5));
    const int before = h.bubbleCount();
    ASSERT_TRUE(h.shootAndSettle({h.board->getReadyPos(1).x, 1000.0f}));
    EXPECT_EQ(core->getData().cellC, 3) << "the gem took the blue shot's colour";
    // The armature name ends in the colour number, so the picture has to change together with the
    // data.
    EXPECT_EQ(core->getDisplayNode()->getArmatureName(), "baoshi_3");
    EXPECT_EQ(h.bubbleCount(), before + 1);
}

TEST_F(SpecialBubbleTest, FireballPopsWhatItTouchesUntilAGem) {
    open(LevelBuilder().row(0, "lan hong huang lan lv baoshi_icon zi lan cheng lan lan").shots({"hong"}));
    Bubble* fireball = keep(shot());
    fireball->changeToHuoQiu();
    EXPECT_TRUE(fireball->getIsHuoQiu());
    const b2Fixture* fireballFixture = fixture(fireball);
    ASSERT_NE(fireballFixture, nullptr);
    // A Box2D sensor reports contacts but is not pushed back by them, which lets the fireball pass
    // through what it touches.
    EXPECT_TRUE(fireballFixture->IsSensor());
    // Five contacts, the third with a gem: the fourth and the fifth pop nothing.
    for (int col : {1, 2, 5, 6, 8}) {
        queue(ContactQueue::Fireball, fireball, at(0, col));
    }
    // Taken before the rule runs, while the cells are still filled. The indexes follow the contact
    // order, so touched[2] is the gem in column 5.
    std::vector<Bubble*> touched;
    for (int col : {1, 2, 5, 6, 8}) {
        touched.push_back(keep(at(0, col)));
    }
    rules().disposeBubbleHuoQiuBall();
    EXPECT_TRUE(touched[0]->getIsWaitRemove());
    EXPECT_TRUE(touched[1]->getIsWaitRemove());
    EXPECT_FALSE(touched[2]->getIsWaitRemove()) << "the gem stops the fireball";
    EXPECT_FALSE(touched[3]->getIsWaitRemove());
    EXPECT_FALSE(touched[4]->getIsWaitRemove());
    EXPECT_TRUE(fireball->getIsRemoving());
    // The contacts behind the gem are dropped as well, not left for a later call.
    EXPECT_TRUE(listener().queue(ContactQueue::Fireball).empty());
}

TEST_F(SpecialBubbleTest, FireballFliesThroughTheFieldAndLeavesAtTheTop) {
    open(LevelBuilder()
             .row(0, kBlueRow)
             .row(1, "hong hong hong hong hong hong hong hong hong hong")
             .shots({"hong"}));
    shot()->changeToHuoQiu();
    Bubble* fireball = keep(shot());
    shootStraightUp();
    ASSERT_TRUE(h.runUntil([&] { return fireball->getIsRemoving(); }, 240));
    EXPECT_GE(h.recorder.removalsStarted.size(), 2u) << "it popped what lay on its way";
    EXPECT_EQ(h.recorder.cue("fire"), 1);
}

// A fireball that has flown through leaves 35 units under the top panel as the player sees it, on
// every layout (with side bars the board is drawn lower).
TEST(FireballLeavingTest, ItLeavesUnderThePanelAsItIsSeen) {
    for (const stage::Size frame : {stage::Size{720, 1280}, stage::Size{1536, 2048}}) {
        SCOPED_TRACE(frame.width);
        board_test::BoardHarness h(frame);
        ASSERT_TRUE(h.open(board_test::LevelBuilder().row(0, "lan").shots({"hong"})));
        ASSERT_TRUE(h.untilPlayable());
        Bubble* fireball = h.board->launcher().getCurrentShot();
        ASSERT_NE(fireball, nullptr);
        fireball->changeToHuoQiu();
        // The loop below reads the fireball after its removal has begun, so it needs a reference
        // of its own.
        stage::RefPtr<Bubble> keep(fireball);
        h.shoot({h.board->getReadyPos(1).x, 1000.0f});
        float lastY = 0.0f;
        ASSERT_TRUE(h.runUntil(
            [&] {
                // Sampled only until removal starts, so lastY ends up as the height in the last
                // frame before the fireball left. The position is relative to the parent, hence
                // the conversion through the parent.
                if (!fireball->getIsRemoving() && fireball->getDisplayNode()) {
                    const stage::Node* picture = fireball->getDisplayNode();
                    lastY = picture->getParent()->convertToWorldSpace(picture->getPosition()).y;
                }
                return fireball->getIsRemoving();
            },
            240));
        const float limit =
            stage::Director::getInstance().getVisibleSize().height - h.recorder.panel.height - 35.0f;
        // The fireball moves in steps, so the last sample lies somewhat below the limit; 60 units
        // are allowed for that.
        EXPECT_GT(lastY, limit - 60.0f) << "it flew on up to the panel";
        EXPECT_LE(lastY, limit) << "the frame before it left";
    }
}

TEST_F(SpecialBubbleTest, BombClearsTheCellsAroundItsCellButNotGems) {
    LevelBuilder level;
    level.row(0, kBlueRow).row(1, "lan lan lan lan baoshi_icon lv lan lan lan lan");
    level.row(2, "hong hong hong hong hong . baoshi_icon hong hong hong hong");
    open(level.shots({"hong"}));
    Bubble* bomb = keep(shot());
    bomb->changeToZhaDan();
    // Cell (2, 5): neighbours (2, 4), (2, 6) gem, (1, 5), (3, 5) empty, (1, 4) gem, (3, 4) empty.
    h.board->setAttachCell(stage::Size{2, 5});
    queue(ContactQueue::Bomb, bomb, at(1, 5));
    rules().disposeZhaDanBubbleBall();
    EXPECT_EQ(h.keyAt(2, 4), "");
    EXPECT_EQ(h.keyAt(1, 5), "");
    EXPECT_EQ(h.keyAt(2, 6), "baoshi_icon");
    EXPECT_EQ(h.keyAt(1, 4), "baoshi_icon");
    EXPECT_EQ(h.keyAt(2, 3), "hong") << "only the neighbours";
    EXPECT_TRUE(bomb->getIsRemoving());
    EXPECT_EQ(h.recorder.cue("bomb"), 1);
}

TEST_F(SpecialBubbleTest, BombIntoTheTopBarGoesOffAndRemovesNothing) {
    // The gap at columns 4 to 6 lets the bomb reach the top bar without touching a bubble, so
    // there is no target to clear around.
    open(LevelBuilder().row(0, "lan lan lan lan . . . lan lan lan lan").shots({"hong"}));
    shot()->changeToZhaDan();
    const int before = h.bubbleCount();
    ASSERT_TRUE(h.shootAndSettle({h.board->getReadyPos(1).x, 1000.0f}));
    EXPECT_EQ(h.bubbleCount(), before);
    EXPECT_EQ(h.keyAt(0, 5), "") << "the bomb does not stay";
    EXPECT_EQ(h.recorder.cue("bomb"), 1);
}

TEST_F(SpecialBubbleTest, RainbowBallRemovesItsTargetsKindFromTheLowestElevenRows) {
    LevelBuilder level;
    for (int row = 0; row <= 15; ++row) {
        level.bubble(row, 0, "lv");
        for (int col = 1; col < columnsInRow(row); ++col) {
            level.bubble(row, col, row == 15 && col == 3 ? "baoshi_icon" : "lan");
        }
    }
    open(level.shots({"hong"}));
    const int lowest = h.board->getMoveLayer()->getLowestRow();
    // The expected range below depends on this row, so a different layout must stop the test here.
    ASSERT_EQ(lowest, 15);
    Bubble* ball = keep(shot());
    ball->changeToCaiQiu();
    queue(ContactQueue::Rainbow, ball, at(15, 0));
    rules().disposeCaiQiuBubbleBall();
    for (int row = 0; row <= 15; ++row) {
        // With 15 as the lowest row, 15 - 10 = 5: rows 5 to 15 lose their "lv" bubble, which makes
        // eleven rows, and rows 0 to 4 keep theirs.
        EXPECT_EQ(h.keyAt(row, 0), row >= lowest - 10 ? "" : "lv") << row;
    }
    EXPECT_EQ(h.keyAt(15, 1), "lan");
    EXPECT_TRUE(ball->getIsRemove());
}

TEST_F(SpecialBubbleTest, RainbowBallIsQueuedOnce) {
    open(LevelBuilder()
             .row(0, kBlueRow)
             .row(1, "hong hong hong hong hong hong hong hong hong hong")
             .shots({"hong"}));
    Bubble* ball = keep(shot());
    ball->changeToCaiQiu();
    shootStraightUp();
    // The ball meets row 1 between two bubbles, so more than one contact can arise. By the time it
    // is marked as skipped, the queue has to be worked off.
    ASSERT_TRUE(h.runUntil([&] { return ball->getIsSkip(); }, 120));
    EXPECT_TRUE(ball->getIsRemove());
    EXPECT_TRUE(listener().queue(ContactQueue::Rainbow).empty());
}

TEST_F(SpecialBubbleTest, StonesBreakNextToPoppingPlainBubblesOnly) {
    open(LevelBuilder().row(0, "lan shitou lan lan kongqi shitou lan lan lan lan lan").shots({"hong"}));
    Bubble* nearPlain = keep(at(0, 1));
    Bubble* nearAir = keep(at(0, 5));
    rules().removeBubble(at(0, 0));
    rules().removeBubble(at(0, 4));
    h.frames(10);
    // Either flag will do, since the stone may be waiting for its removal or already in it after
    // these frames.
    EXPECT_TRUE(nearPlain->getIsRemoving() || nearPlain->getIsWaitRemove());
    EXPECT_FALSE(nearAir->getIsRemoving() || nearAir->getIsWaitRemove());
    EXPECT_EQ(h.keyAt(0, 5), "shitou");
}

TEST_F(SpecialBubbleTest, CloudsGoWhenABubbleAttachesOrPopsNextToThem) {
    LevelBuilder level;
    level.row(0, "lan lan lan").bubble(0, 3, "lan", 0, 0, "yunduo").bubble(0, 6, "lan", 0, 0, "yunduo");
    // Adds columns 5 and 7 to the same row. The dots leave the cells set before as they are,
    // clouds included.
    level.row(0, ". . . . . lan . lan");
    open(level.shots({"hong"}));
    Bubble* coveredA = at(0, 3);
    Bubble* coveredB = at(0, 6);
    ASSERT_TRUE(coveredA->getIsFunction());
    ASSERT_TRUE(coveredA->getCoverNode());
    // Only (0, 3) is next to (0, 2); the cloud at (0, 6) is out of reach and waits for the pop at
    // (0, 5).
    rules().checkRoundYunDuo(at(0, 2)); // as when a bubble attaches next to it
    EXPECT_FALSE(coveredA->getIsFunction());
    rules().removeBubble(at(0, 5)); // a plain neighbour pops
    h.frames(5);
    EXPECT_FALSE(coveredB->getIsFunction());
    // A covered bubble matches like any other.
    EXPECT_EQ(rules().findSameBubble(coveredA).size(), 4u);
}

} // namespace
