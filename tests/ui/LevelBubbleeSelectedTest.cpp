/*
 * Checks the dialog shown before a level, where up to three skills can be chosen. Slots are shown
 * from the stock in GlobalData: a slot with stock can be switched on and off, an empty one leads
 * to the purchase. Starting the level first plays "Remove" and then posts the play message, and
 * the stock is reduced only when the level reads the choice. The last test checks the level
 * number, the stars and the goal for each kind of goal.
 */
#include "ui/LevelBubbleeSelected.h"

#include "data/GlobalData.h"
#include "profile/UserData.h"
#include "stage/NotificationCenter.h"
#include "stage/Scene.h"
#include "stage/armature/Armature.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/TextLabel.h"
#include "support/ScreenHarness.h"

#include <gtest/gtest.h>

using screen_test::findNode;

namespace {

// The skills of the three slots in the game's configuration ("selectedskill").
constexpr int kSkill[] = {0, 1, 2};

// Collects the two messages the dialog can send, to buy a skill or to play. The observers hold the
// fixture's address, so the destructor has to remove them.
class LevelBubbleeSelectedTest : public ::testing::Test {
protected:
    LevelBubbleeSelectedTest() {
        for (const char* message : {"selected_addskill_msg", "selected_play_msg"}) {
            stage::NotificationCenter::getInstance().addObserver(
                this, message, [this, message](stage::Ref*) { posted.emplace_back(message); });
        }
    }
    ~LevelBubbleeSelectedTest() override {
        stage::NotificationCenter::getInstance().removeAllObservers(this);
    }

    // Must run before open(), so that the dialog finds these numbers when it sets up its slots.
    void setCounts(int a, int b, int c) {
        GlobalData& state = *GlobalData::sharedGlobalData();
        state.SetXXSkillNum(kSkill[0], a);
        state.SetXXSkillNum(kSkill[1], b);
        state.SetXXSkillNum(kSkill[2], c);
    }
    // The dialog on a running scene, its opening action over.
    LevelBubbleeSelected* open() {
        dialog = h.show([] { return LevelBubbleeSelected::create(); });
        scene = h.runningScene();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    stage::Widget* w(const char* name) { return dialog->widget(name); }
    bool onStage() { return findNode<LevelBubbleeSelected>(scene) != nullptr; }
    // Slots are numbered from 1 in the widget names, while kSkill starts at 0. A slot without a
    // ring and one with a hidden ring both count as not chosen.
    bool whirlShown(int k) {
        auto* ring = findNode<stage::Armature>(w(("selected_skill" + std::to_string(k) + "_pic").c_str()));
        return ring && ring->isVisible();
    }

    screen_test::ScreenHarness h;
    stage::Scene* scene = nullptr;
    LevelBubbleeSelected* dialog = nullptr;
    std::vector<std::string> posted;
};

TEST_F(LevelBubbleeSelectedTest, ASlotWithNoneOffersToBuyAndItsIconOpensThePurchase) {
    setCounts(2, 0, -3); // a count read as negative is shown as none
    ASSERT_TRUE(open());
    for (int k : {2, 3}) {
        const std::string n = std::to_string(k);
        ASSERT_TRUE(w(("skill" + n + "_bt").c_str()) && w(("skill" + n + "_bt_pannel").c_str()));
        EXPECT_TRUE(w(("skill" + n + "_bt").c_str())->isVisible()) << k;
        EXPECT_TRUE(w(("skill" + n + "_bt").c_str())->isEnabled()) << k;
        EXPECT_FALSE(w(("skill" + n + "_bt_pannel").c_str())->isVisible()) << k;
    }
    EXPECT_FALSE(w("skill1_bt")->isVisible());
    EXPECT_TRUE(w("skill1_bt_pannel")->isVisible());
    EXPECT_EQ(dynamic_cast<stage::AtlasLabel*>(w("skill1_data"))->getString(), "2");
    EXPECT_EQ(dialog->getOwnedCount(3), 0);

    // The icon of an empty slot does not select anything, which is why its sound must not play. It
    // leaves the wanted skill in GlobalData, where the purchase can find it.
    h.tapWidget(w("selected_skill2_pic"));
    EXPECT_EQ(posted, std::vector<std::string>{"selected_addskill_msg"});
    EXPECT_EQ(GlobalData::sharedGlobalData()->getBuySkillType(), kSkill[1]);
    // No frames are run after the tap, so the dialog has to go without waiting for "Remove".
    EXPECT_FALSE(onStage()) << "the map opens the purchase dialog in its place";
    EXPECT_EQ(h.effectPlays("selectprop"), 0);
}

TEST_F(LevelBubbleeSelectedTest, TheBuyButtonOfASlotAsksForThatSkill) {
    setCounts(1, 1, 0);
    ASSERT_TRUE(open());
    h.tapWidget(w("skill3_bt"));
    EXPECT_EQ(posted, std::vector<std::string>{"selected_addskill_msg"});
    EXPECT_EQ(GlobalData::sharedGlobalData()->getBuySkillType(), kSkill[2]);
    EXPECT_EQ(h.effectPlays("btn"), 1);
    EXPECT_FALSE(onStage());
}

TEST_F(LevelBubbleeSelectedTest, ChosenSkillsAreSpentOnceWhenTheLevelStarts) {
    setCounts(2, 3, 1);
    ASSERT_TRUE(open());
    for (const char* icon :
         {"selected_skill1_pic", "selected_skill2_pic", "selected_skill2_pic", "selected_skill3_pic"}) {
        h.tapWidget(w(icon)); // the second skill on and off again
        h.frames(6);          // the sounds play apart: a repeat within 68 ms is dropped
    }
    // Switching a skill off plays the same sound as switching it on, so the four taps give four
    // plays although only skills 1 and 3 stay chosen.
    EXPECT_EQ(h.effectPlays("selectprop"), 4);
    EXPECT_TRUE(whirlShown(1));
    EXPECT_FALSE(whirlShown(2));
    EXPECT_TRUE(whirlShown(3));

    h.tapWidget(w("level_start_bt"));
    // This tap must not count, or the play message would be posted twice.
    h.tapWidget(w("level_start_bt")); // while "Remove" plays
    EXPECT_TRUE(posted.empty()) << "the level starts once the dialog has gone";
    h.frames(15);
    EXPECT_EQ(posted, std::vector<std::string>{"selected_play_msg"});
    EXPECT_FALSE(onStage());
    GlobalData& state = *GlobalData::sharedGlobalData();
    EXPECT_EQ(state.GetXXSkillNum(kSkill[0]), 2) << "nothing is spent before the level starts";
    EXPECT_EQ(state.GetXXSkillNum(kSkill[2]), 1);

    // The level starts and takes the choice: one of each chosen skill leaves the stock, once.
    EXPECT_EQ(state.getSlectedUiSkill(), (std::array<bool, 3>{true, false, true}));
    // Reading the choice is what spends it: the stock goes from 2, 3 and 1 to 1, 3 and 0. The read
    // also clears the choice, so the second one further down returns three times false and takes
    // nothing more. Code that only wants to look must not call it.
    EXPECT_EQ(state.GetXXSkillNum(kSkill[0]), 1);
    EXPECT_EQ(state.GetXXSkillNum(kSkill[1]), 3);
    EXPECT_EQ(state.GetXXSkillNum(kSkill[2]), 0);
    EXPECT_EQ(UserData::sharedUserData()->GetXXSkillNum(kSkill[2]), 0) << "stored in the profile";
    EXPECT_EQ(state.getSlectedUiSkill(), (std::array<bool, 3>{}));
    EXPECT_EQ(state.GetXXSkillNum(kSkill[0]), 1);
}

TEST_F(LevelBubbleeSelectedTest, ClosingWithoutAMapLeavesWithoutStartingAnything) {
    setCounts(1, 1, 1);
    ASSERT_TRUE(open());
    // A skill is chosen first, so the unchanged stock at the end shows that closing drops the
    // choice.
    h.tapWidget(w("selected_skill1_pic"));
    h.tapWidget(w("level_start_close_bt"));
    h.frames(15);
    EXPECT_FALSE(onStage());
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetXXSkillNum(kSkill[0]), 1) << "nothing spent";
}

TEST_F(LevelBubbleeSelectedTest, ButtonsWaitForTheOpeningAndTheDialogLeavesOnRequest) {
    setCounts(1, 1, 1);
    // open() returns only after the opening action, so this test builds the dialog itself to tap
    // while "Add" still runs.
    scene = h.run();
    dialog = LevelBubbleeSelected::create();
    ASSERT_TRUE(dialog);
    scene->addChild(dialog);
    h.tapWidget(w("selected_skill1_pic")); // "Add" still runs
    EXPECT_FALSE(dialog->getIsSelected(1));
    EXPECT_EQ(h.effectPlays("target"), 0) << "no opening sound";
    // The dialog must leave during the post itself, since no frame runs before the check.
    stage::NotificationCenter::getInstance().postNotification("close_selected_layer");
    EXPECT_FALSE(onStage());
}

struct GoalCase {
    int kind;
    const char* key;
    const char* text;
    const char* picture;
};

TEST_F(LevelBubbleeSelectedTest, ShowsTheLevelItsStarsAndItsGoal) {
    const GoalCase cases[] = {
        {0, "star", "Uncover all the stars!", "UI/UI/goal/goal_star.png"},
        {1, "cat", "Free all the cats!", "UI/UI/goal/goal_cat.png"},
        {2, "baoshi_icon", "Break all the gems!", "UI/UI/goal/goal_baoshi.png"},
    };
    // Each case gets a level number of its own, 910 to 912, so neither the level file nor the
    // stored stars of one case reach the next.
    int level = 910;
    for (const GoalCase& c : cases) {
        // The level file and the profile have to be in place before open(), because the dialog
        // shows what it finds there.
        h.writeLevel(board_test::LevelBuilder().row(0, "lan lan lan").goal(c.kind, 5, c.key), level);
        UserData::sharedUserData()->setCurrentLevel(level);
        UserData::sharedUserData()->SetLevelStarNum(level, c.kind); // 0, 1, 2 stars
        ASSERT_TRUE(open());
        auto* levelLabel = dynamic_cast<stage::AtlasLabel*>(w("level_data"));
        auto* goalText = dynamic_cast<stage::TextLabel*>(w("clear_label"));
        ASSERT_TRUE(levelLabel && goalText);
        EXPECT_EQ(levelLabel->getString(), std::to_string(level));
        EXPECT_EQ(goalText->getText(), c.text);
        auto* picture = dynamic_cast<stage::ImageView*>(w("selected_pic"));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getPicture(), c.picture);
        EXPECT_NE(findNode<stage::Armature>(picture), nullptr) << c.key << ": its animation over it";
        for (int star = 1; star <= 3; ++star) {
            const std::string name = "level_start_star" + std::to_string(star) + "_2";
            // The kind of goal doubles as the number of stars stored above. For kind 2 the first
            // two stars are visible and the third is not.
            EXPECT_EQ(w(name.c_str())->isVisible(), star <= c.kind) << c.key << " star " << star;
        }
        dialog->removeFromParent();
        ++level;
    }
}

} // namespace
