/*
 * Checks how names are built, how random draws are tied to named sites, and how single bubbles
 * behave on a board run by BoardHarness. The board tests describe a level with LevelBuilder, open
 * it, and then step frames or shoot. They judge the outcome from the bubbles themselves, their
 * Box2D bodies and h.recorder, which collects removals and scores. A level has to be open and
 * playable before its grid or launcher is read. Calls that take effect over time need frames
 * stepped before their result shows.
 */
#include "board/NameFormat.h"
#include "board/Random.h"
#include "board/ShotCandidates.h"
#include "level/LevelAssets.h"
#include "support/BoardHarness.h"
#include "support/DamagedResources.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using board_test::BoardHarness;
using board_test::LevelBuilder;

namespace {

TEST(NameFormatTest, PatternsAreFilledWithoutPrintf) {
    struct Case {
        const char* pattern;
        int value;
        const char* name;
    };
    // Both %d in one pattern take the same value. With value 1, "100%%_%s_%n" becomes
    // "100%_%s_%n": the doubled percent shrinks to one, while %s and %n are copied as they stand
    // and consume no argument.
    const Case cases[] = {
        {"baoshi_%d", 3, "baoshi_3"},
        {"Bubble/baoshi/baoshi_%d/baoshi_%d.ExportJson", 12, "Bubble/baoshi/baoshi_12/baoshi_12.ExportJson"},
        {"plain", 5, "plain"},
        {"100%%_%s_%n", 1, "100%_%s_%n"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fillNumberPattern(c.pattern, c.value), c.name) << c.pattern;
    }
    // Over-long results are cut to the limit instead of failing: here 70 characters go in, and the
    // join below would be 60 + 1 + 6 = 67.
    EXPECT_EQ(fillNumberPattern(std::string(70, 'a'), 0).size(), kMaxNameLength);
    EXPECT_EQ(joinName("hong", "Static"), "hong_Static");
    EXPECT_EQ(joinName(std::string(60, 'b'), "Remove").size(), kMaxNameLength);
}

TEST(RandomTest, IndexStaysInsideTheList) {
    srand48(1);
    for (int i = 0; i < 10000; ++i) {
        const int index = randomIndex(3, DrawSite::LauncherColour);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
    }
}

// The draw lists name each site: two sites under one name would hide a moved draw.
TEST(RandomTest, EverySiteHasANameOfItsOwnAndTheRecorderKeepsTheOrder) {
    std::set<std::string> names;
    // The loop ends at OutOfShotsPrompt, so that must stay the last enumerator; a site added after
    // it would not be checked for a name.
    for (int s = 0; s <= static_cast<int>(DrawSite::OutOfShotsPrompt); ++s) {
        const std::string name = drawSiteName(static_cast<DrawSite>(s));
        EXPECT_NE(name, "unnamed");
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    // Seeding twice with 5 replays the sequence, so first is the very number the GiftShots draw
    // consumes. Dividing by 2^31, the upper bound of lrand48, maps it into 0 up to but not
    // including 1.
    srand48(5);
    const long first = lrand48();
    srand48(5);
    DrawRecorder recorder;
    EXPECT_EQ(uniformRandomDouble(DrawSite::GiftShots), static_cast<double>(first) / 2147483648.0);
    (void)randomIndex(4, DrawSite::FurballNewSlot);
    (void)uniformRandom(DrawSite::FallSpin);
    // The two draws whose results are thrown away still count: the recorder, created before all
    // three, lists them in call order.
    EXPECT_EQ(recorder.sites(),
              (std::vector<DrawSite>{DrawSite::GiftShots, DrawSite::FurballNewSlot, DrawSite::FallSpin}));
}

class BubbleTest : public ::testing::Test {
protected:
    // Has to return void, because the ASSERT macros leave the function with a plain return.
    void open(const LevelBuilder& level) {
        ASSERT_TRUE(h.open(level));
        ASSERT_TRUE(h.untilPlayable());
    }
    // Reads through h.board, so open must have run first.
    Bubble* at(int row, int col) { return h.board->grid().bubbleAt(row, col); }

    BoardHarness h;
};

// One colour's animation missing or refused: its bubbles stand in with their still picture, get
// their bodies, are fired from the launcher and pop, so that the level can still end. (Without a
// look they once had no body: invisible on the field, and a launcher that never fired again.)
TEST(BubbleDamageTest, ColourWithoutItsAnimationShowsItsStillPictureAndPlays) {
    std::ifstream file(BoardHarness::resourcesDir() + "/Bubble/hong/hong.ExportJson", std::ios::binary);
    std::ostringstream original;
    original << file.rdbuf();
    std::string renamed = original.str();
    // The 14 characters replaced are the whole of "name": "hong" with its quotes, first occurrence
    // only. If the file spelled it differently, find would give npos and replace would throw.
    renamed.replace(renamed.find("\"name\": \"hong\""), 14, "\"name\": \"rot\"");
    struct Case {
        const char* damage;
        std::string text; ///< the animation file, or none
    };
    const Case cases[] = {
        {"an empty file", ""},
        {"not JSON", "{\"format\": \"quellmoor-armature\", \"armatures\": ["},
        {"the armature renamed", renamed},
        {"a bone dropped, its tracks naming it", board_test::withoutNamed(original.str(), "body")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        BoardHarness h;
        h.writeFile("Bubble/hong/hong.ExportJson", c.text);
        // The manager is a singleton that can outlast a harness. It is cleared after the damaged
        // file is written and before the preload, so an intact hong from earlier cannot hide the
        // damage.
        stage::ArmatureDataManager::getInstance().clear();
        std::vector<std::string> standIns;
        // The sink refers to standIns, which lives for one case, so it is replaced before the case
        // ends. Other messages, such as the reader's own complaints, are not counted.
        stage::setLogSink([&](stage::LogLevel, const std::string& tag, const std::string& message) {
            if (tag == "board" && message.find("no armature hong") != std::string::npos) {
                standIns.push_back(message);
            }
        });
        static_cast<void>(preloadLevelAssets()); // a refused file has been named by the reader
        ASSERT_TRUE(h.open(LevelBuilder().row(0, "hong hong lan hong hong lan").shots({"hong"})));
        ASSERT_TRUE(h.untilPlayable());
        const Bubble* hanging = h.board->grid().bubbleAt(0, 0);
        ASSERT_NE(hanging, nullptr);
        EXPECT_NE(hanging->GetBody(), nullptr);
        ASSERT_NE(hanging->getDisplayNode(), nullptr);
        const Bubble* loaded = h.board->launcher().getLauncherBubble();
        ASSERT_NE(loaded, nullptr);
        EXPECT_NE(loaded->GetBody(), nullptr);
        EXPECT_TRUE(h.shootAndSettle(h.board->getDrawnPosByRowAndCol(0, 0)));
        EXPECT_EQ(h.recorder.reduced.size(), 1u) << "the shot left the launcher";
        // The shot joins the pair at columns 0 and 1 to make three; the lan at column 2 parts them
        // from the second pair.
        EXPECT_GE(h.recorder.removalsStarted.size(), 3u) << "the red bubbles popped";
        stage::setLogSink({});
        ASSERT_EQ(standIns.size(), 1u) << "one line for the type, not one a bubble";
        EXPECT_NE(standIns[0].find("Bubble/hong/hong.ExportJson"), std::string::npos) << standIns[0];
        EXPECT_NE(standIns[0].find("Bubble/hong/hong.png"), std::string::npos) << standIns[0];
    }
}

TEST_F(BubbleTest, RemovingTwiceSchedulesOneRemoval) {
    open(LevelBuilder().row(0, "lan lan lan").shots({"hong"}));
    Bubble* b = at(0, 1);
    // Holds a reference so that the bubble can still be questioned after the board has let go of
    // it.
    stage::RefPtr<Bubble> keep(b);
    b->removeBubble();
    b->removeBubble();
    EXPECT_EQ(h.recorder.removalsStarted.size(), 1u);
    // Lets the scheduled removal run its pop, so the call by hand below is the second one; a
    // repeat would add another 5 to the scores.
    h.frames(2);
    b->removeBubbleCallback(); // a second run of the pop does nothing more
    EXPECT_EQ(h.recorder.scores, std::vector<int>{5});
    EXPECT_EQ(b->getTag(), 75687);
    b->removeBubble(); // nor does a removal asked for once the pop has started
    EXPECT_EQ(h.recorder.removalsStarted.size(), 1u);
    EXPECT_FALSE(b->getIsWaitRemove()) << "the board would wait for a turn that never comes";
    ASSERT_TRUE(h.runUntil([&] { return b->getParent() == nullptr; }, 60)) << "gone when its pop ends";
}

TEST_F(BubbleTest, GemRingCellHasNeitherPictureNorBodyAndGoesAtOnce) {
    // Apart from their columns the two gem cells differ only in the fourth argument: 0 gives the
    // core with picture and body, 1 the ring cell without either.
    open(LevelBuilder()
             .row(0, "lan lan lan")
             .bubble(0, 3, "baoshi", 0, 2)
             .bubble(0, 4, "baoshi", 1, 2)
             .shots({"hong"}));
    Bubble* ring = at(0, 4);
    Bubble* core = at(0, 3);
    stage::RefPtr<Bubble> keep(ring);
    EXPECT_EQ(ring->getDisplayNode(), nullptr);
    EXPECT_EQ(ring->GetBody(), nullptr);
    ASSERT_TRUE(core->getDisplayNode());
    EXPECT_EQ(core->getDisplayNode()->getArmatureName(), "baoshi_2");
    EXPECT_TRUE(core->GetBody());
    // With no pop to play, one frame is enough to detach the ring cell.
    h.board->getRuleLogic()->removeBubble(ring);
    h.frames(1);
    EXPECT_EQ(ring->getParent(), nullptr);
}

TEST_F(BubbleTest, FallingWithoutABodyOnlySetsTheFlags) {
    open(LevelBuilder().row(0, "lan lan lan").bubble(0, 3, "lan", 0, 0, "yunduo").shots({"hong"}));
    Bubble* b = at(0, 3);
    // Takes the body away first, so that fallBubble has nothing to push and must still mark the
    // bubble as falling.
    b->concealBody();
    ASSERT_EQ(b->GetBody(), nullptr);
    b->fallBubble();
    EXPECT_TRUE(b->getIsfall());
    EXPECT_TRUE(b->getIsRemoving());
    EXPECT_FALSE(b->getIsFunction()) << "the cloud goes";
}

TEST_F(BubbleTest, FallingBubbleDropsWithAPushAndLeavesTheFieldsCollisions) {
    open(LevelBuilder().row(0, "lan lan lan").shots({"hong"}));
    Bubble* b = at(0, 1);
    // No frame is stepped before the checks, so the speed is impulse over mass: 1.2 x pi x 1² is
    // about 3.77 kg, and 30 / 3.77 is about 7.96 m/s downwards. The 0.01 allows for rounding.
    b->fallBubble();
    // A joint left over would go on tying the bubble to its cell.
    EXPECT_EQ(b->GetBody()->GetJointList(), nullptr);
    // At least 30 units of impulse downwards on a body of density 1.2 and radius 1 m.
    EXPECT_LT(b->GetBody()->GetLinearVelocity().y, -30.0f / (1.2f * b2_pi) + 0.01f);
    // fallingBubble in the shape file tests uses the same 0.6 and 10.8, so a change here has to be
    // made there too.
    EXPECT_FLOAT_EQ(b->GetBody()->GetFixtureList()->GetRestitution(), 0.6f);
    EXPECT_FLOAT_EQ(b->GetBody()->GetFixtureList()->GetFriction(), 10.8f);
}

TEST_F(BubbleTest, GridBubbleSpringsBackToItsCell) {
    open(LevelBuilder().row(0, "lan lan lan").shots({"hong"}));
    // The rest position means something only once the springs have stopped moving the bubble.
    ASSERT_TRUE(h.untilSettled());
    Bubble* b = at(0, 1);
    const b2Vec2 rest = b->GetBody()->GetPosition();
    // The list head is the first spring, so four steps along next reach the place of a fifth,
    // which must be empty.
    EXPECT_EQ(b->GetBody()->GetJointList()->next->next->next->next, nullptr) << "four springs";
    b->GetBody()->ApplyLinearImpulse(b2Vec2(3.0f, 0.0f), b->GetBody()->GetWorldCenter(), true);
    h.frames(3);
    // Shows that the push moved the bubble at all; otherwise one that never budged would pass the
    // return check.
    EXPECT_GT(b->GetBody()->GetPosition().x, rest.x + 0.01f);
    h.frames(600);
    EXPECT_NEAR(b->GetBody()->GetPosition().x, rest.x, 0.3f);
}

TEST_F(BubbleTest, LauncherPicksOnlyTypesNearTheBottomOfTheField) {
    // huang occurs only in row 1, nine rows above the first empty row 10; hong in row 9.
    LevelBuilder level;
    level.fill(0, 9, "lan").shots({"huang", "hong"});
    open(level);
    BubbleGrid& grid = h.board->grid();
    RemoveBubbleLogic& rules = *h.board->getRuleLogic();
    // Swaps the bubble in an occupied cell: the old one is looked up and removed before the new
    // one is fixed in its place.
    auto replace = [&](int row, int col, const char* key) {
        rules.removeBubble(grid.bubbleAt(row, col));
        rules.fixationNewBubble(BubbleData::SharedBubbleDate()->GetBubbleDateByKey(key), RowCol{row, col});
    };
    replace(1, 4, "huang");
    replace(9, 4, "hong");
    // The swaps leave row 9 occupied, so distances are measured from row 10: hong is 1 row above
    // it and huang 9.
    ASSERT_EQ(grid.firstEmptyRow(), 10);
    const std::vector<ObjChance> available =
        availableShotTypes(grid, LevelData::getInstance()->getObjChances());
    ASSERT_EQ(available.size(), 1u);
    EXPECT_EQ(available[0].Key, "hong");
    EXPECT_TRUE(available[0].flag);
    // The pick is random, so a single hong could be luck; twenty in a row make a stray huang
    // likely to show.
    for (int i = 0; i < 20; ++i) {
        Bubble* b = Bubble::createReadyBubble(h.board);
        EXPECT_EQ(b->getData().key, "hong");
    }
    // With none of them near the bottom, any candidate will do.
    replace(9, 4, "lan");
    // The lan now filling the bottom is not among the shots, so the list falls back to both
    // candidates, huang and hong.
    EXPECT_EQ(availableShotTypes(grid, LevelData::getInstance()->getObjChances()).size(), 2u);
}

} // namespace
