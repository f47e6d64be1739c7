/*
 * Builds a LevelHud on a running scene and checks, through the stage widgets looked up by their
 * layout names, what each write leaves on screen. The fixture gives every test its own
 * environment, scene and hud, but build has to be called before the writes, because it finds the
 * widgets they go to. One test swaps the layout for unreadable text and counts log messages, so
 * the fixture also resets the log sink and the layout cache, which outlive a test.
 */
#include "level/LevelHud.h"

#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/LoadingBar.h"
#include "stage/ui/TouchGroup.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

namespace {

class LevelHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Another test of this process may have left the real layout in the reader's cache.
        stage::LayoutReader::getInstance().purge();
        scene = stage::Scene::create();
        stage::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        // A test's sink may capture that test's locals by reference; they are gone by now, so a
        // later log call must not reach it.
        stage::setLogSink({});
        stage::LayoutReader::getInstance().purge();
    }
    std::string text(const char* name) const {
        auto* label = dynamic_cast<stage::AtlasLabel*>(hud.widget(name));
        return label ? label->getString() : "<none>";
    }
    bool shown(const char* name) const {
        // A widget that does not exist counts as hidden, so a false result does not prove that the
        // layout has it.
        const stage::Widget* w = hud.widget(name);
        return w && w->isVisible();
    }

    // Declared before hud, so it is set up first and destroyed after it.
    board_test::GameTestEnvironment env;
    stage::Scene* scene = nullptr;
    LevelHud hud;
};

TEST_F(LevelHudTest, WritesReachTheLayoutsWidgets) {
    hud.build(scene, 11, {40.0f, 0.0f});
    ASSERT_TRUE(hud.getRoot());
    EXPECT_EQ(hud.getRoot()->getParent(), scene);
    EXPECT_EQ(hud.getRoot()->getPosition(), (stage::Vec2{40.0f, 0.0f}));

    hud.showScore(1234);
    hud.showGoal(3, 12);
    hud.showBarPercent(66);
    hud.showLitStar(2, true);
    EXPECT_EQ(text("main_score"), "1234");
    EXPECT_EQ(text("AtlasLabel_num"), "3:12");
    auto* bar = dynamic_cast<stage::LoadingBar*>(hud.widget("main_progress_bar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getPercent(), 66);
    EXPECT_TRUE(shown("main_star2_2"));
    hud.showLitStar(2, false);
    EXPECT_FALSE(shown("main_star2_2"));

    EXPECT_EQ(hud.getGoalPanel(), hud.widget("main_goal"));
    EXPECT_EQ(hud.getGoalPicture(), hud.widget("main_goal_pic"));
    EXPECT_EQ(hud.getStarSlot(3), hud.widget("main_star3_1"));
    // Star slots are numbered 1 to 3; the numbers just outside give null.
    EXPECT_EQ(hud.getStarSlot(0), nullptr);
    EXPECT_EQ(hud.getStarSlot(4), nullptr);
}

TEST_F(LevelHudTest, SkillSlotShowsItsCountOrItsBuyButton) {
    hud.build(scene, 11, {});
    // Slots count from 0 but widget names from 1, so slot 1 writes to the main_skill2 widgets.
    hud.showSkillCount(1, 2);
    EXPECT_EQ(text("main_skill2_num"), "2");
    EXPECT_TRUE(shown("main_skill2_num"));
    EXPECT_TRUE(shown("main_skill2num_pic"));
    EXPECT_FALSE(shown("main_skill2_bt"));
    EXPECT_FALSE(hud.widget("main_skill2_bt")->isEnabled());

    hud.showSkillCount(1, 0);
    EXPECT_FALSE(shown("main_skill2_num"));
    EXPECT_FALSE(shown("main_skill2num_pic"));
    EXPECT_TRUE(shown("main_skill2_bt"));
    EXPECT_TRUE(hud.widget("main_skill2_bt")->isEnabled());
    EXPECT_TRUE(shown("main_skill1_bt")) << "the other slots are left alone";

    hud.showSkillCount(LevelHud::kSlots, 5); // no such slot: nothing happens
}

TEST_F(LevelHudTest, GoalPictureIsLoadedOnlyForANewPath) {
    hud.build(scene, 11, {});
    auto* picture = dynamic_cast<stage::ImageView*>(hud.getGoalPicture());
    ASSERT_TRUE(picture);
    const std::string fromLayout = picture->getPicture();
    hud.showGoalPicture("", 0.5f);
    EXPECT_EQ(picture->getPicture(), fromLayout) << "an empty path keeps the layout's picture";
    // The scale is applied even though the empty path loads nothing.
    EXPECT_FLOAT_EQ(picture->getScale(), 0.5f);
    hud.showGoalPicture("UI/GameUI/transmit1.png", 1.0f);
    EXPECT_EQ(picture->getPicture(), "UI/GameUI/transmit1.png");
    // Put back by hand, the same path is not loaded again.
    ASSERT_TRUE(picture->loadPicture(fromLayout));
    // The layout's picture survives this call, so the path is compared with the last one shown,
    // not with what the widget holds now.
    hud.showGoalPicture("UI/GameUI/transmit1.png", 1.0f);
    EXPECT_EQ(picture->getPicture(), fromLayout);
}

TEST_F(LevelHudTest, DamagedLayoutIsReportedOnceAndEveryWriteIsSkipped) {
    env.writeFile("UI/Game_UI.ExportJson", "not a layout");
    std::vector<std::string> missing;
    // Only missing-widget messages are kept; whatever else the bad layout logs stays out of the
    // count of nine.
    stage::setLogSink([&](stage::LogLevel, const std::string& tag, const std::string& message) {
        if (tag == "level" && message.find("no widget") != std::string::npos) {
            missing.push_back(message);
        }
    });
    hud.build(scene, 11, {});
    ASSERT_TRUE(hud.getRoot()) << "the touch group still exists";
    EXPECT_EQ(missing.size(), 9u) << "six widgets and three star slots";
    EXPECT_NE(missing.front().find("UI/Game_UI.ExportJson"), std::string::npos);

    hud.showScore(5);
    hud.showGoal(1, 2);
    hud.showBarPercent(50);
    hud.showGoalPicture("UI/GameUI/transmit1.png", 1.0f);
    hud.showSkillCount(0, 3);
    hud.showSkillPicture(0, "UI/GameUI/transmit1.png", 1.0f);
    hud.showLitStar(1, true);
    EXPECT_EQ(hud.getGoalPanel(), nullptr);
    EXPECT_EQ(hud.getStarSlot(1), nullptr);
    EXPECT_EQ(missing.size(), 9u) << "the writes report nothing more";
}

} // namespace
