/*
 * Checks the bottom of the board, where falling bubbles score in jars and bounce off furballs.
 * BoardHarness opens a small level, runs it forward and records scores and sound cues, and the
 * tests reach the jars and furballs through bottom. Contacts are first queued in the
 * ContactListener and turned into scores later by the dispose methods of the rule logic. Some
 * tests let the physics make the contacts; others fill the queue or call addScore directly to fix
 * the exact order of hits.
 */
#include "field/DownBubbleLayer.h"

#include "board/PhysicsUnits.h"
#include "field/MaoQiu.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

using board_test::BoardHarness;
using board_test::LevelBuilder;

namespace {

class DownBubbleLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Five groups of three: hong, lan, lv, zi and cheng.
        ASSERT_TRUE(h.open(LevelBuilder()
                               .row(0, "hong hong hong lan lan lan lv lv lv zi zi")
                               .row(1, "zi cheng cheng cheng . . . . . zi")
                               .shots({"hong"})));
        ASSERT_TRUE(h.untilPlayable());
        bottom = h.board->getDownLayer();
        ASSERT_TRUE(bottom);
    }
    // A bubble let go at p (board space) with no push, as a bonus throw is before its impulses.
    Bubble* dropAt(const stage::Vec2& p, const std::string& key = "hong") {
        Bubble* b = Bubble::create(BubbleData::SharedBubbleDate()->GetBubbleDateByKey(key), h.board);
        b->initBody(h.board->getWorld(), h.board->getLauncherAnchor(), RowCol{-1, -1}, true, 1);
        h.board->addChild(b, 5000);
        // Physics bodies are placed in metres, so the board position is converted first.
        b->GetBody()->SetTransform(toMeters(p), 0.0f);
        b->removeJoint();
        b->fallBubble2();
        // The kept reference lets a test still ask the bubble about its body and parent after the
        // board has removed it.
        kept_.emplace_back(b);
        return b;
    }
    // Walks all bodies of the world and returns the first fixture of the one whose node has this
    // tag, or null if there is none. Bodies without a node are skipped.
    b2Fixture* fixtureOfNodeTagged(int tag) {
        for (b2Body* body = h.board->getWorld()->GetBodyList(); body; body = body->GetNext()) {
            const stage::Node* node = ContactListener::nodeOf(body);
            if (node && node->getTag() == tag) {
                return body->GetFixtureList();
            }
        }
        return nullptr;
    }
    // Lists the furballs in slot order, leaving out empty slots, so an index here is not a slot
    // number. The pointers hold no reference; fetch the list again after a removal.
    std::vector<MaoQiu*> furballs() const {
        std::vector<MaoQiu*> all;
        for (int slot = 0; slot < 6; ++slot) {
            if (MaoQiu* f = bottom->getMaoQiu(slot)) {
                all.push_back(f);
            }
        }
        return all;
    }
    int furballsOfLevel(int level) const {
        int n = 0;
        for (MaoQiu* f : furballs()) {
            n += f->getlevel() == level ? 1 : 0;
        }
        return n;
    }

    BoardHarness h;
    DownBubbleLayer* bottom = nullptr;
    std::vector<stage::RefPtr<Bubble>> kept_;
};

// The jars step down towards the middle: the gold one stands 20 below the base height, its
// neighbours 10, and the outer ones on it.
TEST_F(DownBubbleLayerTest, JarsStandLeftToRightGreenPurpleGoldPurpleGreen) {
    EXPECT_FLOAT_EQ(bottom->getJarCentre(2).x, 360.0f);
    EXPECT_FLOAT_EQ(bottom->getJarCentre(2).y, bottom->getJarBaseHeight() - 20.0f);
    EXPECT_FLOAT_EQ(bottom->getJarCentre(1).y, bottom->getJarBaseHeight() - 10.0f);
    EXPECT_FLOAT_EQ(bottom->getJarCentre(0).y, bottom->getJarBaseHeight());
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT(bottom->getJarCentre(i).x, bottom->getJarCentre(i + 1).x);
    }
    // The outer jars mirror each other around the gold one: their x values add up to 720, twice
    // 360.
    EXPECT_FLOAT_EQ(bottom->getJarCentre(0).x + bottom->getJarCentre(4).x, 720.0f);
    for (int tag : {50001, 50002, 50003, 50004, 50005, 50011, 50012, 50013, 50014, 50015}) {
        EXPECT_TRUE(fixtureOfNodeTagged(tag)) << tag;
    }
}

TEST_F(DownBubbleLayerTest, BubbleDroppedOverTheGoldJarScoresAThousand) {
    // The drop point has the x of the gold jar's centre, so a straight fall ends in it.
    Bubble* b = dropAt({360.0f, 520.0f});
    ASSERT_TRUE(h.runUntil([&] { return !h.recorder.bigScores.empty(); }, 240));
    EXPECT_EQ(h.recorder.bigScores, std::vector<int>{1000});
    EXPECT_EQ(h.recorder.cue("b_drop_green"), 1);
    EXPECT_EQ(b->GetBody(), nullptr) << "taken out of the world at once";
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(bottom->getTube(2)->getAnimation()->getCurrentMovementID(), "tube_emit");
}

// Filling the queue by hand puts three contacts into one disposeGatherBall call, which a real fall
// would rarely do. The first contact of each bubble scores, the repeat for b does not, and the
// queue is left empty.
TEST_F(DownBubbleLayerTest, TwoBubblesInOneJarInOneFrameBothScore) {
    Bubble* a = dropAt({300.0f, 600.0f});
    Bubble* b = dropAt({400.0f, 600.0f});
    ContactListener& listener = *h.board->getContactListener();
    b2Fixture* gold = fixtureOfNodeTagged(50001);
    listener.queue(ContactQueue::Gather).push_back(Contact{gold, a->GetBody()->GetFixtureList()});
    listener.queue(ContactQueue::Gather).push_back(Contact{gold, b->GetBody()->GetFixtureList()});
    // The same bubble twice in one step scores once.
    listener.queue(ContactQueue::Gather).push_back(Contact{gold, b->GetBody()->GetFixtureList()});
    h.board->getRuleLogic()->disposeGatherBall();
    EXPECT_EQ(h.recorder.bigScores, (std::vector<int>{1000, 1000}));
    EXPECT_TRUE(listener.queue(ContactQueue::Gather).empty());
}

TEST_F(DownBubbleLayerTest, FurballHitsScoreMoreEachTime) {
    bottom->addMaoQiu();
    ASSERT_EQ(furballs().size(), 1u);
    MaoQiu* furball = furballs().front();
    Bubble* b = dropAt({0.0f, 0.0f});
    for (int hit = 0; hit < 4; ++hit) {
        furball->addScore(b);
    }
    // The base is 10 for a level 1 furball, and the four hits count 1, 2, 3 and 8 times: the
    // fourth jumps to 80 where an even climb would give 40.
    EXPECT_EQ(h.recorder.bigScores, (std::vector<int>{10, 20, 30, 80}));
    EXPECT_EQ(h.recorder.cue("b_hit_maoqiu1"), 4);
}

TEST_F(DownBubbleLayerTest, FurballPointsFollowItsLevelAndABigCombo) {
    bottom->addMaoQiu();
    MaoQiu* furball = furballs().front();
    furball->addLevel();
    ASSERT_EQ(furball->getlevel(), 2);
    EXPECT_EQ(furball->getArmatureName(), "maoqiu_huang");
    // Five successful matches in a row make a combo above 4.
    RemoveBubbleLogic& rules = *h.board->getRuleLogic();
    // Each pair names one bubble from a different group: hong, lan, lv, zi and cheng. Every call
    // clears a whole group, so the five calls raise the combo to the count needed below.
    for (auto [row, col] : std::vector<std::pair<int, int>>{{0, 0}, {0, 3}, {0, 6}, {0, 9}, {1, 1}}) {
        rules.execClearBubble(h.board->grid().bubbleAt(row, col));
    }
    ASSERT_GT(rules.getComboCount(), 4);
    Bubble* b = dropAt({0.0f, 0.0f});
    for (int hit = 0; hit < 4; ++hit) {
        furball->addScore(b);
    }
    // The steps are again 1, 2, 3 and 8 times, now on a base of 50 set by level 2 and the combo
    // together.
    EXPECT_EQ(h.recorder.bigScores, (std::vector<int>{50, 100, 150, 400}));
}

TEST_F(DownBubbleLayerTest, FallingBubbleBouncesOffAFurball) {
    bottom->addMaoQiu();
    MaoQiu* furball = furballs().front();
    const stage::Vec2 p = MaoQiu::slotPosition(furball->getSlot());
    // The bubble starts 120 above the furball at the same x, so it lands on it, and the first
    // score must be the 10 of a first hit.
    dropAt({p.x, p.y + 120.0f});
    ASSERT_TRUE(h.runUntil([&] { return !h.recorder.bigScores.empty(); }, 120));
    EXPECT_EQ(h.recorder.bigScores.front(), 10);
}

TEST_F(DownBubbleLayerTest, FurballsFillTheSlotsThenGrow) {
    for (int i = 0; i < 6; ++i) {
        bottom->addMaoQiu();
    }
    EXPECT_EQ(furballs().size(), 6u);
    EXPECT_EQ(furballsOfLevel(1), 6);
    // All six slots are taken, so the seventh call adds no furball and raises one instead.
    bottom->addMaoQiu();
    EXPECT_EQ(furballsOfLevel(1), 5) << "a full set upgrades a blue one";
    // The raised furball may be at level 2 or 3, so only the sum is checked.
    EXPECT_EQ(furballsOfLevel(2) + furballsOfLevel(3), 1);
    // Enough successful shots turn them all red, and then nothing changes.
    for (int i = 0; i < 400; ++i) {
        bottom->addMaoQiu();
    }
    EXPECT_EQ(furballsOfLevel(3), 6);
    // With all six at level 3 there is neither a free slot nor a furball left to raise.
    bottom->addMaoQiu();
    EXPECT_EQ(furballsOfLevel(3), 6);
}

TEST_F(DownBubbleLayerTest, MissTakesTheHighestFurballFirst) {
    bottom->addMaoQiu();
    bottom->addMaoQiu();
    bottom->addMaoQiu();
    std::vector<MaoQiu*> three = furballs();
    // The three furballs now stand at levels 3, 2 and 1, so each removal below has one clear
    // candidate.
    three[0]->changeToHong();
    three[1]->addLevel();
    bottom->deleteMaoQiu();
    EXPECT_EQ(furballsOfLevel(3), 0);
    EXPECT_EQ(h.recorder.cue("maoremove"), 1);
    bottom->deleteMaoQiu();
    EXPECT_EQ(furballsOfLevel(2), 0);
    bottom->deleteMaoQiu();
    EXPECT_TRUE(furballs().empty());
    bottom->deleteMaoQiu(); // nothing left: nothing happens
    // The count was 1 after the first removal and has not moved, so the removals at levels 2 and 1
    // did not play this cue.
    EXPECT_EQ(h.recorder.cue("maoremove"), 1);
}

// The contact is queued while both bodies exist, and the furball goes before the queue is worked
// off. The entry then refers to a furball that is gone, so it must be dropped without a score and
// without touching the furball.
TEST_F(DownBubbleLayerTest, RemovedFurballIsNeverScoredAgainst) {
    bottom->addMaoQiu();
    MaoQiu* furball = furballs().front();
    Bubble* b = dropAt({0.0f, 0.0f});
    ContactListener& listener = *h.board->getContactListener();
    listener.queue(ContactQueue::Furball)
        .push_back(Contact{furball->getBody()->GetFixtureList(), b->GetBody()->GetFixtureList()});
    bottom->deleteMaoQiu();
    h.board->getRuleLogic()->disposeMaoQiuBall();
    EXPECT_TRUE(h.recorder.bigScores.empty());
}

} // namespace
