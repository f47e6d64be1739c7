#include "host/ScriptPlayer.h"

#include "app/LoadLevelLayer.h"
#include "app/MainBubbleScene.h"
#include "stage/Director.h"
#include "stage/MenuItemSprite.h"
#include "stage/Sprite.h"
#include "support/ScreenHarness.h"

#include <gtest/gtest.h>

namespace {

using screen_test::ScreenHarness;
using Type = stage::InputEvent::Type;

// Plays text and collects what it puts into the input queue instead of sending it.
class ScriptPlayerTest : public ::testing::Test {
protected:
    std::unique_ptr<ScriptPlayer> play(const std::string& text) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_TRUE(parseScript(text, commands, error)) << error;
        return std::make_unique<ScriptPlayer>(std::move(commands),
                                              [this](const stage::InputEvent& e) { sent.push_back(e); }, true);
    }

    ScreenHarness harness{{1080, 1920}}; // content scale 1.5: points are sent in window pixels
    std::vector<stage::InputEvent> sent;
};

TEST_F(ScriptPlayerTest, TouchesArriveAtTheirTimeInWindowPixelsAndTapsLiftAFrameLater) {
    harness.run();
    auto player = play("at 0.5 tap 100 200\nat 0.5 press 10 20\nat 1 move 30 40\nat 1 release 30 40\nat 1 back\n");
    harness.seconds(0.45f);
    EXPECT_TRUE(sent.empty());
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
    harness.frames(1);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].type, Type::TouchBegan);
    EXPECT_EQ(sent[2].windowPoint, stage::Vec2(15, 30));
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
    hiddenItem->setTag(6001);
    hidden->addChild(hiddenItem);
    scene->addChild(hidden);
    stage::Sprite* item = stage::Sprite::create();
    item->setContentSize({40, 60});
    item->setAnchorPoint({0, 0});
    item->setPosition(100, 200);
    item->setTag(6001);
    scene->addChild(item);

    auto player = play("at 0 tap-node 6001\nat 0.5 tap-widget btn_play\n");
    harness.frames(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].windowPoint, stage::Vec2(180, 345)); // (120, 230) at scale 1.5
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
    harness.frames(1);
    EXPECT_EQ(runningSceneName(), "menu");
    stage::Director::getInstance().replaceScene(LoadLevelLayer::scene());
    harness.frames(1);
    EXPECT_EQ(runningSceneName(), "loading");

    auto player = play("at 0 expect-scene loading\nat 0.1 expect-scene level\n");
    harness.frames(2);
    EXPECT_EQ(player->status(), 0);
    harness.seconds(0.2f);
    EXPECT_EQ(player->status(), 1);
    EXPECT_NE(player->failure().find("expected the level scene, but the running scene is the loading scene"),
              std::string::npos)
        << player->failure();
}

} // namespace
