/*
 * Tests the player that taps through the game unattended for long runs, and the report it leaves.
 * The fixture puts up a scene of named buttons, lets a SoakPlayer run over it for some seconds and
 * notes which buttons were clicked, so the choice of button is judged by real touch events. A
 * second test gives it an empty scene and expects it to find its own way into a level. The
 * remaining tests need no screen: they check the JSON text of a report and the two memory
 * readings.
 */
#include "SoakPlayer.h"

#include "DesktopBridge.h"
#include "app/GameBubbleScene.h"
#include "app/LoadLevelLayer.h"
#include "stage/ui/TouchGroup.h"
#include "stage/ui/Widget.h"
#include "support/ScreenHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using screen_test::ScreenHarness;

namespace {

// A button of a test screen; later buttons lie over earlier ones, as a dialog over its screen.
struct Button {
    std::string name;
    // Both default to true, so a case names only what differs: {"btn_close", false} is visible but
    // untouchable, {"btn_close", true, false} is touchable but hidden.
    bool touchable = true;
    bool shown = true;
};

class SoakPlayerTest : public ::testing::Test {
protected:
    // Runs a scene of buttons side by side and notes the index of each one clicked.
    void show(const std::vector<Button>& buttons) {
        // One test calls show once per case, so clicks noted for the previous screen must go
        // before the new one is up.
        clicked.clear();
        stage::Scene* scene = h.present(stage::Scene::create());
        stage::TouchGroup* group = stage::TouchGroup::create();
        scene->addChild(group);
        // Buttons are 100 wide and placed 120 apart, so none covers another and a tap hits exactly
        // one. Which one counts as on top follows from the order of adding alone.
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            stage::Widget* widget = stage::Widget::create();
            widget->setName(buttons[i].name);
            widget->setContentSize({100, 80});
            widget->setPosition({60.0f + 120.0f * static_cast<float>(i), 600});
            widget->setTouchEnabled(buttons[i].touchable);
            widget->setVisible(buttons[i].shown);
            // The index is captured by value because i changes with the loop. Only Ended is noted,
            // so one press and release gives one entry.
            widget->setTouchEventCallback([this, i](stage::Widget*, stage::WidgetTouchEvent e) {
                if (e == stage::WidgetTouchEvent::Ended) {
                    clicked.push_back(static_cast<int>(i));
                }
            });
            group->addWidget(widget);
        }
    }

    // Declared first, so it is built before the bridge and torn down after it.
    ScreenHarness h;
    DesktopBridge bridge{DesktopServices{}};
    std::vector<int> clicked;
};

TEST_F(SoakPlayerTest, ClosesTheDialogOnTopBeforeTheScreensBehindIt) {
    struct Case {
        const char* what;
        std::vector<Button> buttons;
        int first; // the button tapped first
    };
    // The rows show that the name weighs more than the order: btn_resume and item_btn_close win at
    // index 0 although another button was added later. Order decides between two equal names,
    // where index 1 wins.
    const Case cases[] = {
        {"the map's back under its shop's close", {{"btn_back"}, {"btn_close"}}, 1},
        {"the pause dialog's resume before the close of one under it", {{"btn_resume"}, {"btn_close"}}, 0},
        {"of two dialogs the one on top", {{"btn_close"}, {"btn_close"}}, 1},
        {"the booster shop over the level before the screen behind", {{"item_btn_close"}, {"btn_back"}}, 0},
        {"a hidden or untouchable close is no way out",
         {{"btn_back"}, {"btn_close", false}, {"btn_close", true, false}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show(c.buttons);
        // A soak starts by closing what is open.
        SoakPlayer soak(bridge, 1, 0.0);
        // The player lives only for this pass of the loop, so each case starts with a fresh one.
        // Only the first click is compared, since it may go on tapping within the half second.
        h.seconds(0.5f);
        ASSERT_FALSE(clicked.empty());
        EXPECT_EQ(clicked.front(), c.first);
    }
}

// A soak whose romp left the game where no level is (the map, the start screen) opens its level
// itself after a while, instead of waiting there until the attempt counts as stalled.
TEST_F(SoakPlayerTest, OpensItsLevelWhenTheRompLeftNoneOnTheScreen) {
    // With no buttons at all there is nothing to tap that could lead to a level.
    show({});
    SoakPlayer soak(bridge, 1, 0.0);
    h.seconds(8.0f);
    const SoakReport report = soak.report();
    const auto opened = report.actions.find("openLevel");
    ASSERT_NE(opened, report.actions.end());
    EXPECT_GE(opened->second, 1);
    // No stall may be counted, which shows that the level was opened before the attempt was given
    // up.
    EXPECT_EQ(report.stalls, 0);
    stage::Scene* running = ScreenHarness::runningScene();
    ASSERT_NE(running, nullptr);
    // After eight seconds the game may still be loading or already be in the level, so either is
    // accepted.
    EXPECT_TRUE(screen_test::findNode<LoadLevelLayer>(running) || running->getChildByTag(kGameBubbleSceneTag))
        << "on its way into a level";
}

TEST(SoakReportTest, IsOneLineOfJsonWithItsFiguresAndTallies) {
    SoakReport report;
    report.attempts = 3;
    report.won = 2;
    report.frames = 9000;
    report.rssFirstKb = 100;
    report.levels = {{1, 2}, {2, 1}};
    report.actions = {{"back", 4}, {"tap", 7}};
    // The quote inside the second name must come out escaped, or it would end the JSON string
    // early.
    report.buttons = {"btn_close", "odd\"name"};
    const std::string json = soakReportJson(report);
    EXPECT_EQ(json.find('\n'), std::string::npos);
    EXPECT_NE(json.find("\"attempts\":3,\"won\":2,\"stalls\":0,\"frames\":9000,\"errors\":0"),
              std::string::npos);
    EXPECT_NE(json.find("\"rssFirstKb\":100,"), std::string::npos);
    EXPECT_NE(json.find("\"levels\":{\"1\":2,\"2\":1},\"actions\":{\"back\":4,\"tap\":7},"
                        "\"buttons\":[\"btn_close\",\"odd\\\"name\"]}"),
              std::string::npos);
    const std::string empty = soakReportJson(SoakReport{});
    const std::string tail = "\"levels\":{},\"actions\":{},\"buttons\":[]}";
    // Without this guard a shorter text would make the unsigned subtraction below wrap round to a
    // huge position.
    ASSERT_GE(empty.size(), tail.size());
    EXPECT_EQ(empty.substr(empty.size() - tail.size()), tail) << "no tallies, still valid";
}

TEST(SoakReportTest, ReadsTheResidentMemoryAndTheHeapInUseOfThisProcess) {
    const long resident = residentKb();
    const long heap = heapKb();
    ASSERT_GT(resident, 0);
    ASSERT_GT(heap, 0);
    std::vector<char> block(64 * 1024 * 1024, 1); // touched, so resident
    // Only half of the 64 MiB is demanded here, as other pages of the process may leave memory
    // meanwhile; the heap figure below must show the whole block. Reading one element gives the
    // block a use.
    EXPECT_GE(residentKb(), resident + 32 * 1024) << static_cast<int>(block[12345]);
    EXPECT_GE(heapKb(), heap + 64 * 1024);
    block = {};
    // Assigning an empty list may leave the vector its capacity, so this call is what asks for the
    // block to be given back.
    block.shrink_to_fit();
    EXPECT_LT(heapKb(), heap + 1024) << "the heap counts blocks in use, not what the allocator keeps";
}

} // namespace
