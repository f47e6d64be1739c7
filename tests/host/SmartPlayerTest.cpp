#include "SmartPlayer.h"

#include "data/GlobalData.h"
#include "data/UiConfig.h"
#include "stage/Director.h"
#include "stage/Scene.h"
#include "support/LevelHarness.h"
#include "ui/LevelBubbleeSelected.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using board_test::LevelBuilder;
using board_test::LevelHarness;

namespace {

// A level of three colours in bands, so that the shots and the field depend on every choice made.
LevelBuilder mixedLevel() {
    return LevelBuilder()
        .row(0, "hong hong lan lan huang huang hong lan lan huang huang")
        .row(1, "lan lan huang huang hong hong lan lan hong hong")
        .row(2, "huang hong hong lan lan huang huang hong lan lan hong")
        .row(3, "hong lan lan huang huang hong hong lan huang huang")
        .shots({"hong", "lan", "huang"})
        .ballNumber(12);
}

// The skills the profile holds, over the head-up display's three slots.
int countOfSkills() {
    const SKILLTRIPLE& skills = UiConfig::getInstance()->getMainSkill();
    GlobalData& global = *GlobalData::sharedGlobalData();
    return global.GetXXSkillNum(skills.first) + global.GetXXSkillNum(skills.second) +
           global.GetXXSkillNum(skills.three);
}

struct Play {
    std::vector<float> aims;
    int bubblesLeft = 0;
};

// Plays the first shots of the mixed level from seed with a smart player, through the real touches.
Play playFrom(long seed, int shots) {
    srand48(seed);
    LevelHarness h;
    EXPECT_TRUE(h.open(mixedLevel()));
    h.dismissTutorial();
    Play play;
    {
        SmartPlayer player(0.0f);
        EXPECT_TRUE(h.runUntil([&] { return player.shotsFired() >= shots; }, 4000));
        play.aims = player.aims();
    }
    EXPECT_TRUE(h.untilSettled());
    play.bubblesLeft = static_cast<int>(h.board->grid().bubbles().size());
    return play;
}

TEST(SmartPlayerTest, TheSameSeedPlaysTheSameShotsAndClearsTheField) {
    const Play first = playFrom(5, 5);
    const Play second = playFrom(5, 5);
    ASSERT_EQ(first.aims.size(), 5u);
    EXPECT_EQ(first.aims, second.aims);
    EXPECT_EQ(first.bubblesLeft, second.bubblesLeft);
    EXPECT_LT(first.bubblesLeft, 42 - 5) << "the shots popped or cut off more than they added";
}

TEST(SmartPlayerTest, SpendsASkillOnlyWhenTheLevelNeedsIt) {
    struct Case {
        int shotsLeft;
        int goalLeft;
        bool needs;
    };
    const Case cases[] = {
        {30, 5, false}, // plenty of shots: keep the skills
        {7, 7, false},  // just enough shots for the goal still
        {6, 5, true},   // running out
        {12, 13, true}, // more goal left than shots
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SmartPlayer::needsASkill(c.shotsLeft, c.goalLeft), c.needs)
            << c.shotsLeft << " shots, " << c.goalLeft << " goal left";
    }
}

TEST(SmartPlayerTest, TapsTheSkillThatBeatsThePlainShotsWhenTheShotsRunOut) {
    // A wall of mixed pairs that no single plain shot clears much of, and four shots: the player
    // spends a skill through its picture, and the profile's count of it goes down by one.
    srand48(3);
    LevelHarness h;
    ASSERT_TRUE(h.open(LevelBuilder()
                           .row(0, "hong hong lan lan huang huang hong hong lan lan huang")
                           .row(1, "lan huang hong lan huang hong lan huang hong lan")
                           .row(2, "huang lan hong huang lan hong huang lan hong huang lan")
                           .shots({"zi"})
                           .ballNumber(4)));
    h.dismissTutorial();
    const int held = countOfSkills();
    SmartPlayer player(0.0f);
    // The skill leaves the stock as the shot that carries it leaves the launcher.
    ASSERT_TRUE(
        h.runUntil([&] { return player.shotsFired() >= 1 && h.controller->getBallNumber() < 4; }, 4000));
    int armed = 0;
    for (int k : player.skillsArmed()) {
        armed += k;
    }
    EXPECT_EQ(armed, 1);
    EXPECT_EQ(countOfSkills(), held - 1);
}

TEST(SmartPlayerTest, StartingALevelAgainItSwitchesOnThePreLevelSkillsItHolds) {
    LevelHarness h;
    ASSERT_TRUE(h.open(mixedLevel()));
    h.dismissTutorial();
    SmartPlayer player(0.0f);
    h.frames(2); // it has seen the level in play
    // The first slot and the third are held, the second is not.
    GlobalData& global = *GlobalData::sharedGlobalData();
    const SKILLTRIPLE& skills = UiConfig::getInstance()->getSelectedSkill();
    global.SetXXSkillNum(skills.first, 1);
    global.SetXXSkillNum(skills.second, 0);
    global.SetXXSkillNum(skills.three, 2);
    global.setSlectedUiSkill(false, false, false);
    // The same level's start dialog, as the map opens it after a lost attempt.
    stage::Scene* scene = stage::Scene::create();
    stage::Director::getInstance().replaceScene(scene);
    h.frames(1);
    LevelBubbleeSelected* dialog = LevelBubbleeSelected::create();
    ASSERT_NE(dialog, nullptr);
    scene->addChild(dialog);
    std::array<bool, 3> chosen{};
    // The selection is handed over once, when the dialog starts the level.
    ASSERT_TRUE(h.runUntil(
        [&] {
            chosen = global.getSlectedUiSkill();
            return chosen != std::array<bool, 3>{};
        },
        600))
        << "the dialog was started";
    EXPECT_EQ(chosen, (std::array<bool, 3>{true, false, true}));
}

} // namespace
