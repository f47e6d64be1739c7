/*
 * Checks the player that runs the game by itself: which button it taps on each dialog, and when it
 * shoots. A test only creates an AutoPlayer and lets time pass; the player acts from the running
 * frames, looking at whatever the current scene shows. The dialog tests replace the real screens
 * with a generated layout whose buttons carry the names and tags to be recognised, and collect the
 * tags of completed clicks. The last test uses a real level and counts the shots left.
 */
#include "AutoPlayer.h"

#include "stage/RefPtr.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/TouchGroup.h"
#include "support/LevelHarness.h"
#include "support/ScreenHarness.h"
#include "ui/FreeGetBubbles.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using board_test::LevelBuilder;
using board_test::LevelHarness;
using screen_test::ScreenHarness;

namespace {

constexpr stage::Rect kAim{60, 620, 600, 480};

// A button of a test layout.
struct Button {
    const char* name;
    int tag;
    bool shown = true;
};

// The buttons' callbacks hold a pointer to the fixture and append to clicked, so a test that shows
// several layouts in turn has to empty the list between them.
class AutoPlayerTest : public ::testing::Test {
protected:
    // Runs a scene showing a layout of buttons in a row and notes the buttons that are clicked.
    stage::TouchGroup* show(const std::vector<Button>& buttons) {
        std::string children;
        float x = 60;
        for (const Button& b : buttons) {
            // A comma goes before every button but the first. Hidden buttons are written too, with
            // visible set to false, so that a test can have a button that exists but must not be
            // tapped.
            children += (children.empty() ? "" : ",") + std::string(R"({"type":"button","name":")") + b.name +
                        R"(","tag":)" + std::to_string(b.tag) + R"(,"x":)" + std::to_string(x) +
                        R"(,"y":600,"width":100,"height":80,"visible":)" + (b.shown ? "true" : "false") + "}";
            x += 120;
        }
        h.writeFile("UI/AutoPlayerTest.ExportJson",
                    R"({"format":"quellmoor-layout","version":1,"root":{"type":"panel","name":"root",
                    "width":720,"height":1280,"children":[)" +
                        children + "]}}");
        // Each call writes another layout under the same file name; without the purge a cached
        // copy could bring back the buttons of the call before.
        stage::LayoutReader::getInstance().purge();
        stage::Scene* scene = h.present(stage::Scene::create());
        stage::TouchGroup* group = stage::TouchGroup::create();
        group->addWidget(stage::LayoutReader::getInstance().widgetFromFile("UI/AutoPlayerTest.ExportJson"));
        scene->addChild(group);
        for (const Button& b : buttons) {
            group->findWidgetByName(b.name)->setTouchEventCallback(
                [this](stage::Widget* w, stage::WidgetTouchEvent e) {
                    // Only the end of a touch counts as a click, so one tap adds one tag although
                    // it also has a beginning.
                    if (e == stage::WidgetTouchEvent::Ended) {
                        clicked.push_back(w->getTag());
                    }
                });
        }
        return group;
    }

    ScreenHarness h;
    std::vector<int> clicked;
};

TEST_F(AutoPlayerTest, DeclinesTheOffersAndTakesTheWayOnFromTheResultAndTheStartDialogs) {
    struct Case {
        const char* dialog;
        std::vector<Button> buttons;
        int tapped;
    };
    // The number last in each case is the tag that must be clicked, or -1 for no click at all. A
    // won result has a hidden restart button and goes on with 20003; a lost one has no continue
    // button and leaves through the menu, 20001.
    const std::vector<Case> cases = {
        {"out-of-shots offer", {{"reborn_btn_buy", 3008}, {"btn_free", 3001}, {"btn_close", 3007}}, 3007},
        {"rating prompt", {{"btn_rate", 55}, {"btn_close", 56}}, 56},
        {"result, won", {{"btn_menu", 20001}, {"btn_restart", 20002, false}, {"btn_continue", 20003}}, 20003},
        {"result, lost", {{"btn_menu", 20001}, {"btn_restart", 20002}}, 20001},
        {"gift box", {{"btn_close", 99}, {"btn_ADplay", 100}}, 100},
        {"level start dialog", {{"level_start_close_bt", 2055}, {"level_start_bt", 2054}}, 2054},
        {"pause dialog", {{"btn_menu", 2021}, {"btn_resume", 2023}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        clicked.clear();
        show(c.buttons);
        AutoPlayer player(0.5f, 0.1f, kAim);
        h.seconds(0.3f);
        // The whole list is compared, so a second tap on the same button within the 0.3 seconds
        // fails as well as a tap on a wrong one.
        EXPECT_EQ(clicked, c.tapped < 0 ? std::vector<int>{} : std::vector<int>{c.tapped});
    }
}

TEST_F(AutoPlayerTest, WaitsForAButtonToBecomeTouchable) {
    stage::TouchGroup* group = show({{"btn_continue", 20003}});
    stage::Widget* next = group->findWidgetByName("btn_continue");
    // The button is visible but cannot be touched. The player must neither tap it now nor give up
    // on it, since the same player has to click it once it is enabled.
    next->setTouchEnabled(false); // its dialog is still opening
    AutoPlayer player(0.5f, 0.1f, kAim);
    h.seconds(0.3f);
    EXPECT_TRUE(clicked.empty());
    next->setTouchEnabled(true);
    h.seconds(0.5f);
    EXPECT_EQ(clicked, std::vector<int>{20003});
}

TEST_F(AutoPlayerTest, OnTheMapTapsTheCurrentLevel) {
    UserData::sharedUserData()->setCurrentLevel(3);
    show({{"level2", 6002}, {"level3", 6003}, {"level4", 6004}});
    AutoPlayer player(0.5f, 0.1f, kAim);
    h.seconds(0.3f);
    // Of the three level buttons only 6003 matches the current level: the tag is 6000 plus the
    // level number.
    EXPECT_EQ(clicked, std::vector<int>{6003});
}

TEST(AutoPlayerLevelTest, ShootsIntoTheFieldButNotAtAnOpenOffer) {
    LevelHarness h;
    ASSERT_TRUE(h.open(LevelBuilder().row(0, "lan lan lan lan lan lan lan lan lan lan lan").ballNumber(10)));
    ASSERT_TRUE(h.untilPlayable());
    AutoPlayer player(1.0f, 0.1f, kAim);
    h.frames(30);
    EXPECT_EQ(h.controller->getBallNumber(), 9);
    ASSERT_TRUE(h.untilSettled());
    // The reference keeps the layer alive, so its ball number and children can still be read below
    // even if the level has been left by then.
    const stage::RefPtr<GameBubbleshooterLayer> level(h.controller); // declining may end the level
    h.controller->addChild(FreeGetBubbles::create(), kEndDialogZOrder, kOutOfShotsOfferTag);
    // These 150 frames are five times the 30 in which the first shot was fired, so a player that
    // ignored the offer would have had time to shoot again.
    h.frames(150);
    EXPECT_EQ(level->getBallNumber(), 9) << "no shot at an open offer";
    EXPECT_EQ(level->getChildByTag(kOutOfShotsOfferTag), nullptr) << "the offer is declined";
}

} // namespace
