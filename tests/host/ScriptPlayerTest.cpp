/*
 * Runs short scripts through the parser and the player, with harness frames as the clock. Touches
 * and keys are caught in a list through a callback; checks on scenes, widgets, text, profile and
 * purchases are read from the player's status, 0 or 1, and its failure text. The player acts while
 * frames run, so a test creates it, advances the harness and then looks at the results.
 */
#include "host/ScriptPlayer.h"

#include "app/LoadLevelLayer.h"
#include "app/MainBubbleScene.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/MenuItemSprite.h"
#include "stage/Sprite.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/TextLabel.h"
#include "support/ScreenHarness.h"

#include <gtest/gtest.h>

namespace {

using screen_test::ScreenHarness;
using Type = stage::InputEvent::Type;

// Plays text and collects what it puts into the input queue instead of sending it.
class ScriptPlayerTest : public ::testing::Test {
protected:
    // The callback holds the fixture's this pointer, so the player must not outlive the test; the
    // caller keeps the returned pointer alive while frames run. A parse error is reported here but
    // does not stop the caller.
    std::unique_ptr<ScriptPlayer> play(const std::string& text) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_TRUE(parseScript(text, commands, error)) << error;
        return std::make_unique<ScriptPlayer>(
            std::move(commands), [this](const stage::InputEvent& e) { sent.push_back(e); }, true);
    }

    ScreenHarness harness{{1080, 1920}}; // content scale 1.5: points are sent in window pixels
    std::vector<stage::InputEvent> sent;
};

TEST_F(ScriptPlayerTest, TouchesArriveAtTheirTimeInWindowPixelsAndTapsLiftAFrameLater) {
    harness.run();
    auto player =
        play("at 0.5 tap 100 200\nat 0.5 press 10 20\nat 1 move 30 40\nat 1 release 30 40\nat 1 back\n");
    harness.seconds(0.45f);
    EXPECT_TRUE(sent.empty());
    // The exact frame that reaches 0.5 is left open: the loop stops at the first event, and the
    // frames after it are counted from there.
    for (int frame = 0; frame < 10 && sent.empty(); ++frame) {
        harness.frames(1);
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, Type::TouchBegan);
    EXPECT_EQ(sent[0].windowPoint, stage::Vec2(150, 300));
    harness.frames(1);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].type, Type::TouchEnded);
    EXPECT_EQ(sent[1].windowPoint, stage::Vec2(150, 300));
    // The press is due at 0.5 like the tap, but it waits for the frame after the tap has lifted.
    harness.frames(1);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].type, Type::TouchBegan);
    EXPECT_EQ(sent[2].windowPoint, stage::Vec2(15, 30));
    // Half a second more passes the mark of 1, where three commands are due together and arrive in
    // script order.
    harness.seconds(0.5f);
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[3].type, Type::TouchMoved);
    EXPECT_EQ(sent[4].type, Type::TouchEnded);
    EXPECT_EQ(sent[5].type, Type::BackKey);
    EXPECT_TRUE(player->isDone());
    EXPECT_EQ(player->status(), 0);
    EXPECT_FALSE(stage::Director::getInstance().isQuitRequested());
    harness.seconds(1.1f); // headless runs end a second after the last command
    EXPECT_TRUE(stage::Director::getInstance().isQuitRequested());
}

TEST_F(ScriptPlayerTest, TapNodeAndTapWidgetAimAtTheCentreOfTheFirstVisibleOne) {
    stage::Scene* scene = harness.run();
    stage::Node* hidden = stage::Node::create();
    hidden->setVisible(false);
    stage::Sprite* hiddenItem = stage::Sprite::create();
    // The hidden node is added first and its item has the same tag; the item itself is not hidden,
    // so the search has to notice its parent.
    hiddenItem->setTag(6001);
    hidden->addChild(hiddenItem);
    scene->addChild(hidden);
    stage::Sprite* item = stage::Sprite::create();
    item->setContentSize({40, 60});
    // With the anchor in the corner the position is the lower left: the centre is 100 + 40 / 2 =
    // 120 and 200 + 60 / 2 = 230.
    item->setAnchorPoint({0, 0});
    item->setPosition(100, 200);
    item->setTag(6001);
    scene->addChild(item);

    auto player = play("at 0 tap-node 6001\nat 0.5 tap-widget btn_play\n");
    harness.frames(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].windowPoint, stage::Vec2(180, 345)); // (120, 230) at scale 1.5
    // No widget is called btn_play, so the second command fails at 0.5, and the failure itself
    // brings the quit request.
    harness.seconds(0.5f);
    EXPECT_EQ(player->status(), 1);
    EXPECT_NE(player->failure().find("line 2"), std::string::npos);
    EXPECT_NE(player->failure().find("no visible widget 'btn_play'"), std::string::npos) << player->failure();
    EXPECT_TRUE(stage::Director::getInstance().isQuitRequested());
}

TEST_F(ScriptPlayerTest, ExpectSceneNamesTheGamesScenes) {
    harness.run();
    EXPECT_EQ(runningSceneName(), "none");
    stage::Director::getInstance().replaceScene(MainBubbleScene::scene(kFirstScreenWelcome));
    // The new scene takes over as frames run, so its name is read after one.
    harness.frames(1);
    EXPECT_EQ(runningSceneName(), "menu");
    stage::Director::getInstance().replaceScene(LoadLevelLayer::scene());
    harness.frames(1);
    EXPECT_EQ(runningSceneName(), "loading");

    auto player = play("at 0 expect-scene loading\nat 0.1 expect-scene level\n");
    // Two frames are about 0.03 s, so only the command at 0 has run; the one at 0.1 is still to
    // come.
    harness.frames(2);
    EXPECT_EQ(player->status(), 0);
    harness.seconds(0.2f);
    EXPECT_EQ(player->status(), 1);
    EXPECT_NE(player->failure().find("expected the level scene, but the running scene is the loading scene"),
              std::string::npos)
        << player->failure();
}

// Each script's first failure, or "" when it passes; every script gets a player of its own.
class ScriptCheckTest : public ScriptPlayerTest {
protected:
    struct Case {
        const char* script;
        const char* fails; ///< part of the failure; null when the script passes
    };

    void expectOutcomes(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.script);
            auto player = play(std::string("at 0 ") + c.script + "\n");
            harness.frames(2);
            ASSERT_TRUE(player->isDone());
            if (!c.fails) {
                EXPECT_EQ(player->status(), 0) << player->failure();
                continue;
            }
            EXPECT_EQ(player->status(), 1);
            // rfind from position 0 only matches at the start, so the failure must begin with the
            // line and time.
            EXPECT_EQ(player->failure().rfind("line 1 (at 0.00 s): ", 0), 0u) << player->failure();
            EXPECT_NE(player->failure().find(c.fails), std::string::npos) << player->failure();
        }
    }
};

TEST_F(ScriptCheckTest, WidgetAndTextChecksSeeOnlyVisibleWidgets) {
    stage::Scene* scene = harness.run();
    stage::AtlasLabel* score = stage::AtlasLabel::create();
    score->setName("AtlasLabel_score");
    score->setString("265");
    scene->addChild(score);
    stage::TextLabel* notice = stage::TextLabel::create();
    notice->setName("notice");
    notice->setText("Drag to aim");
    scene->addChild(notice);
    stage::Widget* hiddenPanel = stage::Widget::create();
    hiddenPanel->setVisible(false);
    stage::Widget* star = stage::Widget::create();
    star->setName("win_3star"); // shown itself, but under a hidden panel
    hiddenPanel->addChild(star);
    scene->addChild(hiddenPanel);
    stage::Sprite* notAWidget = stage::Sprite::create();
    notAWidget->setName("btn_continue");
    scene->addChild(notAWidget);

    // Text has to match whole, so 26 fails against 265, while the two spaces in the script still
    // match the single one in the label.
    expectOutcomes({
        {"expect-widget AtlasLabel_score", nullptr},
        {"expect-widget win_3star", "no visible widget 'win_3star' in the running scene (none)"},
        {"expect-widget btn_continue", "no visible widget 'btn_continue'"},
        {"expect-no-widget win_3star", nullptr},
        {"expect-no-widget notice", "the widget 'notice' is visible in the running scene (none)"},
        {"expect-text AtlasLabel_score 265", nullptr},
        {"expect-text notice Drag to  aim", nullptr},
        {"expect-text AtlasLabel_score 26", "the widget 'AtlasLabel_score' shows '265', expected '26'"},
        {"expect-text win_3star 1", "no visible widget 'win_3star'"},
    });
    // A widget with a name but no text of its own: it is found, yet refused by the text check.
    stage::Widget* panel = stage::Widget::create();
    panel->setName("win_panel");
    scene->addChild(panel);
    expectOutcomes({{"expect-text win_panel 1", "the widget 'win_panel' is not a text or number label"}});
}

TEST_F(ScriptCheckTest, ProfileChecksReadTheStoredProgress) {
    harness.run();
    UserData& profile = *UserData::sharedUserData();
    expectOutcomes({
        {"expect-profile unlocked 1", nullptr}, // a fresh profile
        {"expect-profile stars 1 0", nullptr},
        {"expect-profile score 1 0", nullptr},
    });
    profile.SetUnlockLevel(3, true);
    profile.SetLevelStarNum(2, 2);
    profile.SetLevelScore(2, 500);
    // Stars and the last unlocked level must match exactly, while a score is a minimum: with 500
    // stored, 499 and 500 pass and 501 fails.
    expectOutcomes({
        {"expect-profile unlocked 3", nullptr},
        {"expect-profile unlocked 2", "expected level 2 to be the last unlocked, the profile has 3"},
        {"expect-profile stars 2 2", nullptr},
        {"expect-profile stars 2 3", "expected 3 stars for level 2, the profile has 2"},
        {"expect-profile stars 3 1", "expected 1 star for level 3, the profile has 0"},
        {"expect-profile score 2 500", nullptr},
        {"expect-profile score 2 499", nullptr},
        {"expect-profile score 2 501", "expected a score of at least 501 for level 2, the profile has 500"},
    });
    profile.SetXXSkillNum(1, 2);
    expectOutcomes({
        {"expect-profile skill 1 2", nullptr},
        {"expect-profile skill 1 1", "expected 1 of skill 1, the profile has 2"},
        {"expect-profile skill 0 1", nullptr}, // the first run gives one of each
        {"expect-shots 5", "expected a level in play, the running scene is none"},
    });
}

TEST_F(ScriptCheckTest, PayCompletesAPurchaseWhereTheHostHasAStore) {
    harness.run();
    // Without a call to setPurchase there is nothing to hand the product to, and the script fails.
    expectOutcomes({{"pay quellmoor.coins1", "this host has no store to pay quellmoor.coins1 with"}});
    std::vector<std::string> paid;
    auto player = play("at 0 pay quellmoor.coins2\nat 0 pay quellmoor.coins9\n");
    player->setPurchase([&paid](const std::string& product) {
        paid.push_back(product);
        return product != "quellmoor.coins9"; // the game knows no such pack
    });
    harness.frames(2);
    EXPECT_EQ(paid, (std::vector<std::string>{"quellmoor.coins2", "quellmoor.coins9"}));
    EXPECT_EQ(player->status(), 1);
    EXPECT_EQ(player->failure(),
              "line 2 (at 0.00 s): the game credited nothing for the purchase of 'quellmoor.coins9'");
}

} // namespace
