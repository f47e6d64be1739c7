/*
 * Drives the menu scene through its loading, the back key and the requests its children send it.
 * The scene holds the start screen or the map, with the free coins dialog on top when asked for;
 * removeThisNode takes a request tag and swaps these children. Most cases first call open, which
 * waits until loading is done, and then compare the scene's getters with its real children. The
 * back key is expected to deal with whatever lies on top before the screen beneath.
 */
#include "app/MainBubbleScene.h"

#include "app/LoadingPicture.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/NotificationCenter.h"
#include "support/ScreenHarness.h"
#include "ui/BuyTool.h"
#include "ui/FreeCoinsBubbleLayer.h"
#include "ui/Giftbox.h"
#include "ui/LevelShooterLayer.h"
#include "ui/Welcome.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using screen_test::ScreenHarness;

class MainBubbleSceneTest : public ::testing::Test {
protected:
    // The menu scene with firstScreen, run until its loading is done.
    MainBubbleScene* open(int firstScreen) {
        harness.present(MainBubbleScene::scene(firstScreen));
        // Loading is spread over frames, so half a second passes before the scene is looked at.
        harness.seconds(0.5f);
        auto* menu =
            dynamic_cast<MainBubbleScene*>(harness.runningScene()->getChildByTag(kMainBubbleSceneTag));
        EXPECT_NE(menu, nullptr);
        return menu;
    }
    // Compares addresses only and never reads through node, so it can be asked about a node that
    // has already been removed. A null node gives false.
    static bool isChild(const stage::Node* parent, const stage::Node* node) {
        const auto& children = parent->getChildren();
        return node && std::find(children.begin(), children.end(), node) != children.end();
    }

    ScreenHarness harness;
};

TEST_F(MainBubbleSceneTest, LoadsBehindThePictureThenShowsTheFirstScreen) {
    // Run without open, which would wait past the state to be seen here: the picture is up and
    // there is no screen yet.
    harness.run(MainBubbleScene::scene(kFirstScreenWelcome));
    auto* menu = dynamic_cast<MainBubbleScene*>(harness.runningScene()->getChildByTag(kMainBubbleSceneTag));
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->getChildByTag(kLoadingPictureTag), nullptr);
    EXPECT_FALSE(menu->isLoaded());
    EXPECT_EQ(menu->getWelcome(), nullptr);

    harness.seconds(0.5f);
    EXPECT_TRUE(menu->isLoaded());
    EXPECT_EQ(menu->getChildByTag(kLoadingPictureTag), nullptr);
    EXPECT_TRUE(isChild(menu, menu->getWelcome()));
    EXPECT_EQ(menu->getLevelMap(), nullptr);
    const auto& sounds = harness.backend().nullAudio().calls();
    // Looks for a recorded call that begins with playMusic and also mentions loop, whatever the
    // file's name is.
    EXPECT_NE(std::find_if(sounds.begin(), sounds.end(),
                           [](const std::string& c) {
                               return c.rfind("playMusic", 0) == 0 && c.find("loop") != std::string::npos;
                           }),
              sounds.end());

    MainBubbleScene* map = open(kFirstScreenLevelMap);
    EXPECT_TRUE(isChild(map, map->getLevelMap()));
    EXPECT_EQ(map->getWelcome(), nullptr);

    // A number that stands for no first screen still finishes loading, but leaves the scene with
    // no children.
    MainBubbleScene* nothing = open(7);
    EXPECT_TRUE(nothing->isLoaded());
    EXPECT_EQ(nothing->getChildrenCount(), 0u);
}

TEST_F(MainBubbleSceneTest, BackOnTheStartScreenGoesToTheHostUnlessTheFreeCoinsDialogIsOpen) {
    MainBubbleScene* menu = open(kFirstScreenWelcome);
    harness.backKey();
    EXPECT_EQ(harness.host->callCount("callOnBackPressed"), 1);
    EXPECT_EQ(harness.effectPlays("btn"), 1);

    menu->removeThisNode(menu_request::kMapCoins, nullptr);
    harness.seconds(1.0f);
    harness.backKey();
    // The host's count stays at 1, so the second key was kept from it, though the button sound did
    // play again.
    EXPECT_EQ(harness.host->callCount("callOnBackPressed"), 1);
    EXPECT_EQ(harness.effectPlays("btn"), 2);
    EXPECT_TRUE(isChild(menu, menu->getWelcome()));
}

TEST_F(MainBubbleSceneTest, BackOnTheMapReturnsToTheStartScreenButNotPastTheFreeCoinsDialog) {
    MainBubbleScene* menu = open(kFirstScreenLevelMap);
    LevelShooterLayer* map = menu->getLevelMap();
    menu->removeThisNode(menu_request::kMapCoins, map);
    // With the dialog open the key must not leave the map: the same layer has to remain.
    harness.backKey();
    EXPECT_EQ(menu->getLevelMap(), map);
    EXPECT_TRUE(isChild(menu, map));

    // Once the dialog is closed, the same key goes back to the start screen.
    menu->removeThisNode(menu_request::kFreeCoinsClosed, menu->getFreeCoins());
    harness.backKey();
    EXPECT_EQ(menu->getLevelMap(), nullptr);
    EXPECT_TRUE(isChild(menu, menu->getWelcome()));
    // Only the start screen is left, so neither the map nor the dialog stayed behind as a child.
    EXPECT_EQ(menu->getChildrenCount(), 1u);
    EXPECT_EQ(harness.host->callCount("callOnBackPressed"), 0);
}

TEST_F(MainBubbleSceneTest, BackOnTheMapClosesAnOpenGiftBoxFirst) {
    MainBubbleScene* menu = open(kFirstScreenLevelMap);
    LevelShooterLayer* map = menu->getLevelMap();
    UserData::sharedUserData()->setCurrentLevel(8);
    // The box is added to the running scene, beside the menu and not within it, so the key
    // handling has to look further than the menu's own children.
    harness.runningScene()->addChild(Giftbox::create(), 500);
    harness.frames(1);
    harness.backKey();
    EXPECT_EQ(screen_test::findNode<Giftbox>(harness.runningScene()), nullptr);
    EXPECT_EQ(menu->getLevelMap(), map) << "the map stays for the next key";
    harness.backKey();
    EXPECT_EQ(menu->getLevelMap(), nullptr);
}

TEST_F(MainBubbleSceneTest, BackOnTheMapClosesThePurchaseDialogBackToTheLevelStartDialog) {
    MainBubbleScene* menu = open(kFirstScreenLevelMap);
    LevelShooterLayer* map = menu->getLevelMap();
    // Opens the purchase dialog inside the map by the notification, with no tap needed.
    stage::NotificationCenter::getInstance().postNotification("selected_addskill_msg");
    ASSERT_NE(screen_test::findNode<BuyTool>(map), nullptr);
    harness.backKey();
    // Gives the dialog time to go and the level start dialog time to appear before both are looked
    // for.
    harness.frames(30);
    EXPECT_EQ(menu->getLevelMap(), map) << "the map stays";
    EXPECT_EQ(screen_test::findNode<BuyTool>(map), nullptr);
    EXPECT_NE(map->getSelectedLayer(), nullptr);
}

// Follows one scene from the start screen to the map, through the free coins dialog and back
// again, so each step relies on the state left by the one before.
TEST_F(MainBubbleSceneTest, EveryRequestTagDoesItsOneThing) {
    MainBubbleScene* menu = open(kFirstScreenWelcome);
    Welcome* welcome = menu->getWelcome();

    menu->removeThisNode(menu_request::kWelcomePlay, welcome);
    EXPECT_EQ(harness.host->callCount("hiddenIcon"), 1);
    EXPECT_FALSE(isChild(menu, welcome));
    EXPECT_EQ(menu->getWelcome(), nullptr);
    LevelShooterLayer* map = menu->getLevelMap();
    ASSERT_TRUE(isChild(menu, map));

    // Both tags open the same dialog, so both go through the same opening, second request and
    // closing.
    for (int coins : {menu_request::kMapCoins, menu_request::kPurchaseCoins}) {
        SCOPED_TRACE(coins);
        menu->removeThisNode(coins, map);
        FreeCoinsBubbleLayer* dialog = menu->getFreeCoins();
        ASSERT_TRUE(isChild(menu, dialog));
        EXPECT_EQ(dialog->getZOrder(), kFreeCoinsZOrder);
        menu->removeThisNode(coins, map); // a second tap stacks no second dialog
        EXPECT_EQ(menu->getFreeCoins(), dialog);
        // Closing must clear the getter as well as the child, or the next round of the loop would
        // find the old dialog.
        menu->removeThisNode(menu_request::kFreeCoinsClosed, dialog);
        EXPECT_EQ(menu->getFreeCoins(), nullptr);
        EXPECT_FALSE(isChild(menu, dialog));
    }

    const std::size_t children = menu->getChildrenCount();
    // Tags outside the known requests must change neither the number of children nor the map.
    for (int unknown : {0, 1980, 3004, 19990, 42, -1}) {
        menu->removeThisNode(unknown, map);
    }
    EXPECT_EQ(menu->getChildrenCount(), children);
    EXPECT_EQ(menu->getLevelMap(), map);

    menu->removeThisNode(menu_request::kMapBack, map);
    EXPECT_FALSE(isChild(menu, map));
    EXPECT_EQ(menu->getLevelMap(), nullptr);
    EXPECT_TRUE(isChild(menu, menu->getWelcome()));
    // Still 1 from the play request: going back to the start screen does not hide the icon again.
    EXPECT_EQ(harness.host->callCount("hiddenIcon"), 1);
}

} // namespace
