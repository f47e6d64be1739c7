/*
 * Runs whole levels through a test harness and checks what the level layer does with them:
 * counters, stars, combo displays, goal counting and the way a level ends. A LevelBuilder
 * describes the field, the goal and the shots; the harness opens it, steps frames and gives access
 * to the controller, the board and the recorded audio calls. Tests act by touch, or call the layer
 * or the rule logic directly, then read back its state. Goal flights, sounds and the ending take
 * time, so frames must be stepped between an action and what it leads to.
 */
#include "board/Bubble.h"
#include "board/GridGeometry.h"
#include "bridge/OpJni.h"
#include "bridge/RecordingBridge.h"
#include "field/MoveBubbleLayer.h"
#include "stage/LabelAtlas.h"
#include "stage/armature/Armature.h"
#include "stage/armature/Bone.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/LoadingBar.h"
#include "support/DamagedResources.h"
#include "support/LevelHarness.h"
#include "ui/FreeGetBubbles.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

using board_test::LevelBuilder;
using board_test::LevelHarness;

namespace {

// Eleven cells, the full width of row 0; row 1 takes ten. The shots in these tests are "hong", so
// a shot that lands under this row matches nothing and the row stays.
const char* const kBlueRow = "lan lan lan lan lan lan lan lan lan lan lan";

// GoogleTest builds a new fixture object for each test, so each one starts with its own harness.
// Tests that need another screen size, or several levels in turn, create their harness themselves
// instead of using this fixture.
class GameBubbleshooterLayerTest : public ::testing::Test {
protected:
    // Records failures with EXPECT because ASSERT macros cannot be used in a function that returns
    // a value. A failure here therefore does not end the calling test. On return the level should
    // already take shots, so callers need not wait for it.
    GameBubbleshooterLayer& open(const LevelBuilder& level) {
        EXPECT_TRUE(h.open(level));
        EXPECT_TRUE(h.untilPlayable());
        return *h.controller;
    }
    GameBubbleshooterLayer& level() { return *h.controller; }
    std::string text(const char* widget) {
        auto* label = dynamic_cast<stage::AtlasLabel*>(level().widget(widget));
        return label ? label->getString() : "<none>";
    }
    // Returns -1 when the bar is missing, since 0 is a valid reading for a level without score.
    int barPercent() {
        auto* bar = dynamic_cast<stage::LoadingBar*>(level().widget("main_progress_bar"));
        return bar ? bar->getPercent() : -1;
    }
    // Effects played since the start, by catalogue name (through their sound files).
    int played(const std::string& name) {
        int n = 0;
        for (const std::string& call : h.backend().nullAudio().calls()) {
            // The slash before the name and the dot after it force a match on the whole file name.
            // A search for "combo" would thus not count "5combo", whatever the folder or the
            // extension.
            n += call.find("playEffect") == 0 && call.find("/" + name + ".") != std::string::npos ? 1 : 0;
        }
        return n;
    }
    Bubble* at(int row, int col) { return h.board->grid().bubbleAt(row, col); }
    RemoveBubbleLogic& rules() { return *h.board->getRuleLogic(); }

    // Holds the controller and the board that the helpers above reach into, so they may be used
    // only after open().
    LevelHarness h;
};

TEST_F(GameBubbleshooterLayerTest, HudShowsTheLevelsCounters) {
    // The first argument of goal() picks what is counted: 1 for bubbles as here, 0 for tiles, 2
    // for gems. The second is the amount and the third the picture name.
    open(LevelBuilder().row(0, kBlueRow).goal(1, 12, "hong").ballNumber(25).shots({"hong"}));
    EXPECT_EQ(level().getTag(), 39);
    EXPECT_EQ(level().getBallNumber(), 25);
    EXPECT_EQ(level().getGoalNumber(), 12);
    EXPECT_EQ(level().getGoalArmature(), "hong");
    // The goal label reads gained, colon, wanted: nothing of 12 so far.
    EXPECT_EQ(text("AtlasLabel_num"), "0:12");
    EXPECT_EQ(text("main_score"), "0");
    ASSERT_TRUE(level().getShotsLabel());
    EXPECT_EQ(level().getShotsLabel()->getString(), "25");
    EXPECT_GT(level().getUpPannelSize().height, 0.0f);
    EXPECT_EQ(barPercent(), 0);
}

TEST(GameBubbleshooterLayerScreenTest, TheTopBarStaysAtTheTopOfTallScreens) {
    for (const stage::Size frame :
         {stage::Size{720, 1280}, stage::Size{720, 1560}, stage::Size{1536, 2048}}) {
        SCOPED_TRACE(frame.height);
        LevelHarness h(frame);
        ASSERT_TRUE(h.open(LevelBuilder().row(0, kBlueRow).shots({"hong"})));
        stage::Widget* bar = h.controller->widget("main_goal");
        ASSERT_NE(bar, nullptr);
        // Local y equal to the content height is the bar's upper edge. In world space it must
        // equal the visible height, so no gap opens above the bar and nothing is cut off.
        const stage::Vec2 top = bar->convertToWorldSpace({0, bar->getContentSize().height});
        EXPECT_FLOAT_EQ(top.y, stage::Director::getInstance().getVisibleSize().height);
    }
}

// A field as short as the first level's (seven rows) is shown whole once the scrolling has brought
// its lowest row into the band. The band sits 0.1 of the height higher on a screen with side bars;
// the field must still show its rows there, not slide the top ones under the panel.
TEST(GameBubbleshooterLayerScreenTest, ASevenRowFieldShowsWholeUnderTheTopPanelAtEverySize) {
    for (const stage::Size frame :
         {stage::Size{720, 1280}, stage::Size{720, 1560}, stage::Size{1536, 2048}}) {
        SCOPED_TRACE(frame.height);
        LevelHarness h(frame);
        // Rows 0 to 5 plus row 6 make the seven rows. The last has its own colour.
        ASSERT_TRUE(h.open(LevelBuilder().fill(0, 5, "lan").row(6, "hong").shots({"hong"})));
        // Positions count only once the opening scroll is done; measured earlier, the field would
        // still be on its way.
        ASSERT_TRUE(h.untilPlayable());
        stage::Widget* bar = h.controller->widget("main_goal");
        ASSERT_NE(bar, nullptr);
        const float panelBottom = bar->convertToWorldSpace({0, 0}).y;
        const Bubble* top = h.board->grid().bubbleAt(0, 0);
        const Bubble* lowest = h.board->grid().bubbleAt(6, 0);
        ASSERT_TRUE(top && lowest && top->getDisplayNode() && lowest->getDisplayNode());
        const stage::Node* picture = top->getDisplayNode();
        // A node's position is given in its parent's space, so the parent does the conversion.
        // That yields the centre of the picture; half a cell pitch more gives the upper edge of
        // its cell.
        const float topEdge = picture->getParent()->convertToWorldSpace(picture->getPosition()).y +
                              static_cast<float>(kCellPitch / 2);
        EXPECT_LE(topEdge, panelBottom) << "the top row is under the panel";
        // The node's own position does not include the scrolling, so the field offset is added
        // before comparing with the lower bound of the band.
        const float lowestOnBoard = lowest->getDisplayNode()->getPositionY() + h.board->getFieldOffset();
        EXPECT_GE(lowestOnBoard, h.board->getMoveLayer()->getLowerBound()) << "the band still holds";
    }
}

// The combo displays play over the board (the fire on the jars, the count over the field): where the
// board is drawn lower they come down with it, or the fire's edge floats above the jars.
TEST(GameBubbleshooterLayerScreenTest, ComboDisplaysComeDownWithTheBoard) {
    // Heights from the first frame, 720 by 1280, kept as the reference for the second. Fonts are
    // gathered before arms in both passes, so equal indexes mean the same display.
    std::vector<float> tall;
    for (const stage::Size frame : {stage::Size{720, 1280}, stage::Size{1536, 2048}}) {
        SCOPED_TRACE(frame.width);
        LevelHarness h(frame);
        ASSERT_TRUE(h.open(LevelBuilder().row(0, kBlueRow).shots({"hong"})));
        const ComboDisplay& combo = h.controller->getComboDisplay();
        std::vector<float> heights;
        for (const COMBOFONTWITHHIT& font : combo.getFonts()) {
            ASSERT_NE(font.armature, nullptr);
            heights.push_back(font.armature->getPositionY());
        }
        for (const COMBOARMWITHHIT& arm : combo.getArms()) {
            ASSERT_NE(arm.armature, nullptr);
            heights.push_back(arm.armature->getPositionY());
        }
        ASSERT_FALSE(heights.empty());
        // The first pass only stores its heights; the comparison below runs for the second frame
        // alone.
        if (tall.empty()) {
            tall = heights;
            continue;
        }
        // On the 1536 by 2048 frame the board origin lies below zero, and the displays must be
        // lower by exactly that amount. Checking the sign first keeps the test from passing with
        // no shift at all.
        const float drop = h.board->getBoardOrigin().y;
        EXPECT_LT(drop, 0.0f);
        for (std::size_t i = 0; i < heights.size(); ++i) {
            EXPECT_FLOAT_EQ(heights[i], tall[i] + drop) << i;
        }
    }
}

TEST_F(GameBubbleshooterLayerTest, BuildingTheHudAsksTheHostToHideItsBanner) {
    auto bridge = std::make_unique<RecordingBridge>();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. It may
    // be used only until the bridge is replaced at the end of the test.
    RecordingBridge* host = bridge.get();
    // Must come before open(): the call under test is made while the level is being built.
    OpJni::setBridge(std::move(bridge));
    open(LevelBuilder().row(0, kBlueRow).goal(1, 12, "hong").ballNumber(25).shots({"hong"}));
    EXPECT_EQ(host->calls(), std::vector<std::string>{"hideBanner"});
    // The bridge is shared state beyond the fixture, so it is taken out again for the tests that
    // follow. The check above does not stop the test on failure, so this line is still reached.
    OpJni::setBridge(nullptr);
}

TEST_F(GameBubbleshooterLayerTest, ShotByTouchCountsDownAndPlaysItsSound) {
    open(LevelBuilder().row(0, kBlueRow).ballNumber(10).shots({"hong"}));
    // Taps straight above the ready position, so the shot flies vertically.
    h.tap({h.board->getReadyPos(1).x, 900.0f});
    EXPECT_EQ(level().getBallNumber(), 9);
    EXPECT_EQ(level().getShotsLabel()->getString(), "9");
    EXPECT_EQ(played("shoot"), 1);
    ASSERT_TRUE(h.untilSettled());
    // Eleven bubbles of the row plus the one shot, which found no match and stuck.
    EXPECT_EQ(h.board->grid().bubbles().size(), 12u);
}

TEST_F(GameBubbleshooterLayerTest, ShotsLabelTakesTheColourOfFewShots) {
    open(LevelBuilder().row(0, kBlueRow).ballNumber(6).shots({"hong"}));
    // Takes the count from 6 to 5, which already lies in the range where the label turns red and
    // grows.
    level().reduceBubble(1);
    EXPECT_EQ(level().getShotsLabel()->getColor(), (stage::Color3B{255, 80, 70}));
    EXPECT_FLOAT_EQ(level().getShotsLabel()->getScaleX(), 1.2f);
}

TEST_F(GameBubbleshooterLayerTest, ReduceByNoneStillPlaysPostsAndDisarms) {
    open(LevelBuilder().row(0, kBlueRow).ballNumber(6).shots({"hong"}));
    int posted = 0;
    // The notification centre is a singleton and the lambda holds a reference to the local
    // counter. The observer must be removed before the test returns, or a later post would write
    // to a dead variable.
    stage::NotificationCenter::getInstance().addObserver(this, "shoot_the_first_bubble",
                                                         [&](stage::Ref*) { ++posted; });
    // A reduction by zero leaves the 6 shots alone but still runs the rest of the step: one
    // notification and one shot sound.
    level().reduceBubble(0);
    EXPECT_EQ(level().getBallNumber(), 6);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(played("shoot"), 1);
    stage::NotificationCenter::getInstance().removeAllObservers(this);
}

TEST_F(GameBubbleshooterLayerTest, StarsAtTheirThresholdsAndTheBarInThirds) {
    open(LevelBuilder().row(0, kBlueRow).stars(1000, 2000, 3000).shots({"hong"}));
    level().addBigBubbleScore(1000, {100, 100});
    h.frames(6); // the sounds play apart: a repeat within 68 ms is dropped
    EXPECT_TRUE(level().isStarShown(1));
    EXPECT_FALSE(level().isStarShown(2));
    // The bar is split evenly among the three stars: 1000 of 1000, 2000, 3000 is one third, 33 in
    // whole percent. The next two steps give 66 and 100.
    EXPECT_EQ(barPercent(), 33);
    EXPECT_EQ(level().getStarNum(), 1);
    level().addBigBubbleScore(1000, {100, 100});
    h.frames(6);
    EXPECT_EQ(barPercent(), 66);
    level().addBigBubbleScore(1000, {100, 100});
    h.frames(6);
    EXPECT_EQ(barPercent(), 100);
    EXPECT_EQ(level().getStarNum(), 3);
    EXPECT_EQ(played("starbegin"), 3);
}

TEST_F(GameBubbleshooterLayerTest, ALevelWithOnlyItsFirstThresholdShowsNoStarItCannotEarn) {
    // A threshold of 0 means that the star does not exist. Compared plainly, a score of 0 would
    // already reach it, so the first refresh must show no star and an empty bar.
    open(LevelBuilder().row(0, kBlueRow).stars(1000, 0, 0).shots({"hong"}));
    level().refreshShow();
    EXPECT_EQ(level().getStarNum(), 0);
    EXPECT_FALSE(level().isStarShown(3));
    EXPECT_EQ(barPercent(), 0);
    level().addBigBubbleScore(5000, {100, 100});
    // Two refreshes, because the first star may be launched one refresh later than the score that
    // earned it.
    level().refreshShow();
    level().refreshShow();
    EXPECT_EQ(level().getStarNum(), 1);
    EXPECT_TRUE(level().isStarShown(1));
    EXPECT_FALSE(level().isStarShown(2));
    EXPECT_FALSE(level().isStarShown(3));
    // Even 5000 points fill only the first third, since the other two belong to stars this level
    // does not offer.
    EXPECT_EQ(barPercent(), 33);
}

TEST_F(GameBubbleshooterLayerTest, ScoreJumpingPastAllThresholdsLaunchesStarOneAFrameLater) {
    open(LevelBuilder().row(0, kBlueRow).stars(1000, 2000, 3000).shots({"hong"}));
    // One jump from 0 to 5000 passes 1000, 2000 and 3000 together. The first refresh shows stars 3
    // and 2, and star 1 has to wait for the second.
    level().addBigBubbleScore(5000, {100, 100});
    level().refreshShow();
    EXPECT_TRUE(level().isStarShown(3));
    EXPECT_TRUE(level().isStarShown(2));
    EXPECT_FALSE(level().isStarShown(1));
    level().refreshShow();
    EXPECT_TRUE(level().isStarShown(1));
}

// A star slot gone from the layout, alone or with the panel that holds it: the level names the
// missing widget, plays on and still lights its stars (the star that had no slot once outlived its
// frame and was flown after it was freed).
TEST(GameBubbleshooterLayerDamageTest, LayoutWithoutAStarSlotNamesItAndPlaysOn) {
    // The two names differ when a whole panel is removed: its children go with it, and the log
    // then names a child, such as main_star2_1 for main_star_panel.
    struct Case {
        const char* removed;
        const char* named; ///< a widget the log line names
    };
    for (const Case& c : {Case{"main_star1_1", "main_star1_1"}, Case{"main_star2_1", "main_star2_1"},
                          Case{"main_star3_1", "main_star3_1"}, Case{"main_star_panel", "main_star2_1"},
                          Case{"main_score_panel", "main_score"}, Case{"main_goal", "main_goal"}}) {
        SCOPED_TRACE(c.removed);
        LevelHarness h;
        std::ifstream file(LevelHarness::resourcesDir() + "/UI/Game_UI.ExportJson", std::ios::binary);
        std::ostringstream layout;
        layout << file.rdbuf();
        const std::string damaged = board_test::withoutNamed(layout.str(), c.removed);
        // Stops here if the layout could not be read or cut, so that an empty file is not mistaken
        // for the damage under test.
        ASSERT_FALSE(damaged.empty());
        h.writeFile("UI/Game_UI.ExportJson", damaged);
        // Drops layouts the reader has already loaded, so that this level is built from the
        // damaged file. The purge at the end of the loop keeps the damaged layout from the next
        // case and from later tests.
        stage::LayoutReader::getInstance().purge();
        std::vector<std::string> named;
        // Installed before the level opens, because missing widgets are reported while the layout
        // is being used. The lambda refers to the local list, so the sink is cleared before that
        // list goes out of scope.
        stage::setLogSink([&](stage::LogLevel, const std::string& tag, const std::string& message) {
            if (tag == "level" && message.find("UI/Game_UI.ExportJson: no widget ") == 0) {
                // "no widget " is 10 characters long, so the stored text begins with the widget's
                // name.
                named.push_back(message.substr(message.find("no widget ") + 10));
            }
        });
        ASSERT_TRUE(h.open(LevelBuilder().row(0, kBlueRow).stars(1000, 2000, 3000).shots({"hong"})));
        ASSERT_TRUE(h.untilPlayable());
        h.controller->addBigBubbleScore(5000, {100, 100});
        h.frames(300); // the three stars' flights
        stage::setLogSink({});
        for (int n = 1; n <= 3; ++n) {
            EXPECT_TRUE(h.controller->isStarShown(n)) << n;
        }
        // Tests only for a prefix, as the log line may go on after the name. Other widgets may be
        // reported too; one matching line is enough.
        EXPECT_TRUE(std::any_of(named.begin(), named.end(),
                                [&](const std::string& line) { return line.rfind(c.named, 0) == 0; }));
        EXPECT_TRUE(h.shootAndSettle({360, 900})) << "the level still plays";
        stage::LayoutReader::getInstance().purge();
    }
}

TEST_F(GameBubbleshooterLayerTest, ComboMultipliesBubblePointsButNotJarPoints) {
    GlobalData::sharedGlobalData()->setSlectedUiSkill(false, false, true); // double score
    open(LevelBuilder().row(0, kBlueRow).shots({"hong"}));
    level().gameComb(3);
    level().addBubbleScore(10, {100, 100}, nullptr);
    // 10 points times the combo of 3 times 2 for the double score skill gives 60.
    EXPECT_EQ(level().getScore(), 60);
    level().addBigBubbleScore(100, {100, 100});
    // The 100 points are added as they are, neither multiplied by the combo nor doubled: 60 + 100
    // = 160.
    EXPECT_EQ(level().getScore(), 160);
}

TEST_F(GameBubbleshooterLayerTest, CombosShowTheirDisplays) {
    open(LevelBuilder().row(0, kBlueRow).shots({"hong"}));
    const ComboDisplay& combo = level().getComboDisplay();
    ASSERT_EQ(combo.getFonts().size(), 3u);
    ASSERT_EQ(combo.getArms().size(), 3u);
    level().gameComb(3);
    EXPECT_TRUE(combo.getArms()[0].shown) << "up to 3: the first effect";
    level().gameComb(4);
    // A row's threshold is the highest count it serves. The first row stops at 3, so a combo of 4
    // moves on to the second.
    EXPECT_EQ(combo.getFonts()[1].label->getString(), "4") << "the first row at or above 4 shows it";
    EXPECT_FALSE(combo.getArms()[0].shown);
    EXPECT_TRUE(combo.getArms()[2].shown) << "from 4 to 8: the third effect";
    level().gameComb(5);
    EXPECT_EQ(played("5combo"), 1);
    // Lets the window pass in which a repeated sound is dropped; without the gap the second
    // "5combo" would not be counted.
    h.frames(6);
    level().gameComb(5);
    EXPECT_EQ(played("5combo"), 2) << "each time 5 is reached";
    level().gameComb(20);
    EXPECT_EQ(combo.getFonts()[2].label->getString(), "20") << "above every row: the last row";
    EXPECT_TRUE(combo.getArms()[2].shown);
    level().gameComb(1);
    for (const COMBOARMWITHHIT& arm : combo.getArms()) {
        EXPECT_FALSE(arm.shown) << "below the first threshold every effect idles";
    }
}

TEST_F(GameBubbleshooterLayerTest, TheComboBannerGrowsWithTheCombo) {
    open(LevelBuilder().row(0, kBlueRow).shots({"hong"}));
    const ComboDisplay& combo = level().getComboDisplay();
    ASSERT_EQ(combo.getFonts().size(), 3u);
    ASSERT_EQ(combo.getFonts().front().threshold, 3);
    struct Case {
        int count;
        std::size_t row;
        float scale;
    };
    // The scale starts at 1.0 for a combo of 3 and grows by 0.1 per step: 8 gives 1.0 + 5 * 0.1 =
    // 1.5. It stops at 1.8, reached at 11, so 40 looks the same. The row changes on its own
    // thresholds, apart from the scale.
    for (const Case& c : {Case{3, 0, 1.0f}, Case{4, 1, 1.1f}, Case{5, 1, 1.2f}, Case{8, 2, 1.5f},
                          Case{11, 2, 1.8f}, Case{40, 2, 1.8f}}) {
        SCOPED_TRACE(c.count);
        level().gameComb(c.count);
        const stage::Armature* banner = combo.getFonts()[c.row].armature;
        ASSERT_NE(banner, nullptr);
        EXPECT_FLOAT_EQ(banner->getScale(), c.scale);
    }
}

// The banner's bones rest hidden; their movements must show them while they play.
TEST_F(GameBubbleshooterLayerTest, TheComboBannerIsSeenWhileItPlays) {
    open(LevelBuilder().row(0, kBlueRow).shots({"hong"}));
    const ComboDisplay& combo = level().getComboDisplay();
    ASSERT_EQ(combo.getFonts().size(), 3u);
    for (const int count : {3, 8}) { // comboFont_show, comboFont_big
        SCOPED_TRACE(count);
        level().gameComb(count);
        // Far enough into the movement for both bones to be nearly opaque. The 90 frames further
        // down take it past the end, where the banner must be hidden again.
        h.frames(25);
        const stage::Armature* banner =
            (count == 3 ? combo.getFonts().front() : combo.getFonts().back()).armature;
        ASSERT_NE(banner, nullptr);
        for (const char* bone : {"banner", "number"}) {
            ASSERT_NE(banner->getBone(bone), nullptr) << bone;
            EXPECT_GT(banner->getBone(bone)->getDisplayedOpacity(), 200) << bone;
        }
        h.frames(90);
        EXPECT_EQ(banner->getBone("banner")->getDisplayedOpacity(), 0) << "gone again once it has played";
    }
}

TEST_F(GameBubbleshooterLayerTest, GoalBubblesCountAtRemovalFlyAndLandToComplete) {
    LevelBuilder build;
    // The two "hong" bubbles in columns 5 and 6 and the shot that lands against them make a group
    // of three, exactly the goal.
    build.row(0, "lan lan lan lan lan hong hong lan lan lan lan").goal(1, 3, "hong").shots({"hong"});
    open(build);
    ASSERT_TRUE(h.shootAndSettle({h.board->getReadyPos(1).x, 900.0f}));
    // A goal bubble passes through three counts: one when it is removed, one when its flight
    // starts and one when it lands. The level is won on the first but completes only when the last
    // catches up, hence the waiting phase in between.
    EXPECT_EQ(level().getSignGainGoal(), 3);
    EXPECT_TRUE(level().isGameWin());
    EXPECT_EQ(level().getStartedGoalNum(), 3);
    EXPECT_EQ(level().getPhase(), LevelPhase::WaitingForFlights) << "the goal is met as they pop";
    ASSERT_TRUE(h.runUntil([&] { return level().getGainGoalNum() == 3; }, 600)) << "the flights land";
    EXPECT_EQ(level().getPhase(), LevelPhase::Completing);
    EXPECT_TRUE(rules().getIsFinished()) << "the completion sequence started";
    EXPECT_GE(played("collect"), 1);
}

TEST_F(GameBubbleshooterLayerTest, GemGoalCountsCoresButEveryGemFlies) {
    LevelBuilder build;
    build.row(0, kBlueRow)
        .bubble(1, 5, "baoshi", 0, 1)
        .bubble(1, 4, "baoshi", 1, 1)
        .goal(2, 5, "baoshi_icon");
    open(build.shots({"hong"}));
    rules().removeBubble(at(1, 4)); // a ring cell: flies but does not count
    rules().removeBubble(at(1, 5)); // the core counts
    // Two cells were removed, yet the count is 1, because only the core adds to a gem goal.
    EXPECT_EQ(level().getSignGainGoal(), 1);
    ASSERT_TRUE(h.runUntil([&] { return level().getGainGoalNum() == 1; }, 600));
    EXPECT_EQ(level().getStartedGoalNum(), 1) << "the ring cell has no picture and reports no frame";
    EXPECT_GE(played("catsave"), 1);
}

TEST_F(GameBubbleshooterLayerTest, TileGoalCountsUncoveredTilesAndACoveringShotTakesOneBack) {
    LevelBuilder build;
    build.row(0, kBlueRow).row(1, "lan lan lan lan hong hong lan lan lan lan");
    // Row 1 covers the tiles at columns 4 and 5, while (2, 5) has no bubble over it. Clearing the
    // two red ones and the shot bares all three tiles, which meets the goal of 3.
    build.tile(1, 4).tile(1, 5).tile(2, 5).goal(0, 3, "star");
    open(build.shots({"hong"}));
    EXPECT_EQ(level().getGoalArmature(), "star");
    // Tile goals are counted by looking at which tiles lie bare now, so tiles uncovered from the
    // start count as well.
    level().checkGameCollect();
    EXPECT_EQ(level().getGainGoalNum(), 1) << "(2, 5) is uncovered from the start";
    // A shot lands on (2, 5): the tile is covered again at once.
    ASSERT_TRUE(h.shootAndSettle({h.board->getReadyPos(1).x, 900.0f}));
    EXPECT_EQ(h.board->grid().bubbleAt(2, 5), nullptr) << "the shot matched the two red ones above";
    ASSERT_TRUE(h.runUntil([&] { return level().getGainGoalNum() == 3; }, 600));
    EXPECT_EQ(level().getPhase(), LevelPhase::Completing);
}

TEST_F(GameBubbleshooterLayerTest, CoveringATileLowersTheCountUntilTheRecount) {
    LevelBuilder build;
    // Row 1 is empty, so both tiles are bare. The goal of 5 is out of reach, which keeps the level
    // from completing during the counts.
    build.row(0, kBlueRow).tile(1, 5).tile(1, 4).goal(0, 5, "star");
    open(build.shots({"hong"}));
    level().checkGameCollect();
    ASSERT_EQ(level().getGainGoalNum(), 2);
    // Takes one off the count without any change on the field. The recount that follows looks at
    // the tiles again and returns to 2.
    level().popStarNumber();
    EXPECT_EQ(level().getGainGoalNum(), 1);
    level().checkGameCollect();
    EXPECT_EQ(level().getGainGoalNum(), 2);
}

TEST_F(GameBubbleshooterLayerTest, GoalOfNoneCompletesAtTheFirstCountOrDecision) {
    open(LevelBuilder().row(0, kBlueRow).goal(0, 0, "star").shots({"hong"}));
    // With a goal of 0 tiles the first recount already finds enough, so no shot is needed.
    level().checkGameCollect();
    EXPECT_EQ(level().getPhase(), LevelPhase::Completing);
}

TEST_F(GameBubbleshooterLayerTest, GoalOfNoneForBubblesCompletesAtTheDecision) {
    open(LevelBuilder().row(0, kBlueRow).goal(1, 0, "hong").shots({"hong"}));
    // Bubble goals have no recount of the field, so a goal of 0 is noticed only when the level
    // decides whether it is over.
    level().gameOver();
    EXPECT_EQ(level().getPhase(), LevelPhase::Completing);
    EXPECT_TRUE(rules().getIsFinished());
}

TEST_F(GameBubbleshooterLayerTest, WonLevelStoresScoreStarsAndTheNextLevel) {
    open(LevelBuilder().row(0, kBlueRow).goal(1, 0, "hong").stars(10, 20, 30).shots({"hong"}));
    UserData& profile = *UserData::sharedUserData();
    profile.SetUnlockLevel(901, true);
    // 25 points pass the thresholds 10 and 20 but not 30.
    level().addBigBubbleScore(25, {0, 0});
    level().gameOver(); // starts the completion
    ASSERT_TRUE(h.runUntil([&] { return level().getPhase() == LevelPhase::Over; }, 1200));
    // Compared with the level's own final figures and not with 25, so the check holds even if the
    // score changes while the level completes.
    EXPECT_EQ(profile.GetLevelScore(901), level().getScore());
    EXPECT_EQ(profile.GetLevelStarNum(901), level().getStarNum());
    EXPECT_EQ(GlobalData::sharedGlobalData()->getCurrentGainScoreandStar().score, level().getScore());
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getGameWin());
}

TEST_F(GameBubbleshooterLayerTest, TileGoalMetByTheRecountAloneWins) {
    LevelBuilder build;
    build.row(0, kBlueRow).tile(2, 5).goal(0, 1, "star").stars(10, 20, 30);
    open(build.shots({"hong"}));
    level().addBigBubbleScore(25, {0, 0});
    level().checkGameCollect(); // (2, 5) lies bare: the goal is met with nothing started or removed
    ASSERT_EQ(level().getPhase(), LevelPhase::Completing);
    // No flight was started, so the ending must not wait for one to land.
    ASSERT_EQ(level().getStartedGoalNum(), 0);
    ASSERT_TRUE(h.runUntil([&] { return level().getPhase() == LevelPhase::Over; }, 1200));
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getGameWin());
    EXPECT_EQ(UserData::sharedUserData()->GetLevelStarNum(901), level().getStarNum());
}

TEST_F(GameBubbleshooterLayerTest, LastShotWithoutTheGoalRunsOutOfShots) {
    // One shot can never bring 50 bubbles, and it matches nothing in the blue row, so the level
    // ends with the goal unmet.
    open(LevelBuilder().row(0, kBlueRow).goal(1, 50, "hong").ballNumber(1).shots({"hong"}));
    h.tap({h.board->getReadyPos(1).x, 900.0f});
    // Waits for the offer itself, since the decision comes only some time after the tap.
    ASSERT_TRUE(h.runUntil([&] { return level().getIsExistsFreeGetBubbles(); }, 900)) << "an offer opens";
    EXPECT_EQ(level().getPhase(), LevelPhase::Offering);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getGameWin());
}

TEST_F(GameBubbleshooterLayerTest, LastGoalBubbleStillFlyingCompletesInsteadOfRunningOut) {
    LevelBuilder build;
    build.row(0, "lan lan lan lan lan hong hong hong lan lan lan").goal(1, 3, "hong").ballNumber(1);
    open(build.shots({"hong"}));
    // Clears the three goal bubbles through the rule logic, without firing, so the test controls
    // when the decision falls.
    rules().clearBubble({{0, 5}, {0, 6}, {0, 7}});
    ASSERT_TRUE(h.runUntil([&] { return level().getStartedGoalNum() == 3; }, 300));
    // This is the case being tested: all 3 flights have started but fewer than 3 have landed. If
    // the decision looked only at landed bubbles, it would treat the goal as missed.
    ASSERT_LT(level().getGainGoalNum(), 3) << "still in the air";
    level().gameOver();
    EXPECT_EQ(level().getPhase(), LevelPhase::Completing);
    // The offer is found by its tag among the layer's children; it must not appear over a level
    // that is completing.
    EXPECT_FALSE(level().getChildByTag(kOutOfShotsOfferTag));
}

} // namespace
