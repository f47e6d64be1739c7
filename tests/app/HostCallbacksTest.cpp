/*
 * Calls the functions through which the host reports rewards and purchases, and checks their
 * effect on the level, the gold and the dialogs in the running scene. A reward takes one of two
 * paths: with a resurrection pending it goes to the level, otherwise it becomes coins. The pending
 * flag lives in the shared game data and the reward amount in a static of OpJni.
 */
#include "app/HostCallbacks.h"

#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "support/LevelHarness.h"
#include "support/ScreenHarness.h"
#include "ui/CoinsBubbleRewardLayer.h"
#include "ui/CoinsRewardFailLayer.h"

#include <gtest/gtest.h>

namespace {

using board_test::LevelBuilder;
using screen_test::findNode;

class HostCallbacksTest : public ::testing::Test {
protected:
    // The amount is static and outlives a test, so each one starts it from zero.
    HostCallbacksTest() { OpJni::_coinsReward = 0; }
    void openLevel() {
        ASSERT_TRUE(h.open(LevelBuilder()
                               .row(0, "lan lan lan lan lan lan lan lan lan lan lan")
                               .goal(1, 12, "hong")
                               .ballNumber(10)
                               .shots({"hong"})));
        ASSERT_TRUE(h.untilPlayable());
    }
    static stage::Scene* running() { return stage::Director::getInstance().getRunningScene(); }

    board_test::LevelHarness h;
};

TEST_F(HostCallbacksTest, ARewardWithAResurrectionPendingResurrectsTheLevelAndShowsNoCoins) {
    openLevel();
    // Uses up every ball, so the 3 found at the end can only come from the resurrection.
    h.controller->reduceBubble(h.controller->getBallNumber());
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);
    hostCoinsReward(50);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    EXPECT_EQ(findNode<CoinsBubbleRewardLayer>(running()), nullptr);
    // At 60 frames a second, 70 frames are about 1.17 seconds, just past that delay.
    h.frames(70); // the resurrection comes a second later
    EXPECT_EQ(h.controller->getBallNumber(), 3);
}

TEST_F(HostCallbacksTest, ARewardOfCoinsIsShownAndCreditedAndNoneChangesNothing) {
    openLevel();
    // Gold is compared with this starting value, so the test does not depend on what the profile
    // begins with.
    const int before = GlobalData::sharedGlobalData()->GetUserGold();
    hostCoinsReward(0);
    EXPECT_EQ(findNode<CoinsBubbleRewardLayer>(running()), nullptr);
    EXPECT_EQ(OpJni::_coinsReward, 0);
    hostCoinsReward(50);
    EXPECT_NE(findNode<CoinsBubbleRewardLayer>(running()), nullptr);
    // The dialog is there at once, but the gold is read only after these frames have run.
    h.frames(40);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), before + 50);
}

// With no level in the running scene the flag must stay set, and the 50 must neither be shown as
// coins nor be left in the static amount.
TEST_F(HostCallbacksTest, AResurrectionPendingWithoutALevelWaitsForOne) {
    stage::Director::getInstance().runWithScene(stage::Scene::create()); // the menu, say
    h.frames(1);
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);
    hostCoinsReward(50);
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    EXPECT_EQ(findNode<CoinsBubbleRewardLayer>(running()), nullptr);
    EXPECT_EQ(OpJni::_coinsReward, 0);
}

TEST_F(HostCallbacksTest, AFailureForgetsTheRewardAndSaysSo) {
    openLevel();
    // Plants an amount, so that the zero below shows the failure cleared it.
    OpJni::_coinsReward = 30;
    hostCoinsRewardFail();
    EXPECT_EQ(OpJni::_coinsReward, 0);
    EXPECT_NE(findNode<CoinsRewardFailLayer>(running()), nullptr);
}

TEST_F(HostCallbacksTest, APurchaseCreditsOnlyTheGamesOwnPacks) {
    openLevel();
    const int before = GlobalData::sharedGlobalData()->GetUserGold();
    // An unknown product and an empty one both return false and leave the gold as it was.
    EXPECT_FALSE(hostPaySucc("com.example.other"));
    EXPECT_FALSE(hostPaySucc(""));
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), before);
    EXPECT_TRUE(hostPaySucc("quellmoor.coins1"));
    EXPECT_GT(GlobalData::sharedGlobalData()->GetUserGold(), before);
}

} // namespace
