#include "app/GameBubbleScene.h"

#include "app/MainBubbleScene.h"
#include "support/LevelHarness.h"

#include <gtest/gtest.h>

namespace {

using board_test::LevelBuilder;
using board_test::LevelHarness;

// A level that cannot be opened leads back to the level map, with a line saying so, instead of an
// empty scene nobody can leave; the physics world made for it goes with the board that refused it
// (the leak checker of the sanitizer builds sees any that stays).
TEST(GameBubbleSceneTest, ALevelThatCannotBeOpenedLeadsBackToTheMap) {
    LevelHarness h;
    std::vector<std::string> lines;
    stage::setLogSink([&](stage::LogLevel, const std::string& tag, const std::string& message) {
        if (tag == "app") {
            lines.push_back(message);
        }
    });
    EXPECT_EQ(h.open(LevelBuilder().row(0, "hong hong hong").ballNumber(0), 7), nullptr);
    h.frames(2);
    stage::setLogSink({});
    stage::Scene* running = stage::Director::getInstance().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->getChildByTag(kGameBubbleSceneTag), nullptr);
    auto* menu = dynamic_cast<MainBubbleScene*>(running->getChildByTag(kMainBubbleSceneTag));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "level 7 cannot be opened; back to the level map");
}

} // namespace
