// The coin reward overlay and the reward failure overlay.

#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "support/LevelHarness.h"
#include "support/ScreenHarness.h"
#include "ui/CoinsBubbleRewardLayer.h"
#include "ui/CoinsRewardFailLayer.h"
#include "ui/FreeCoinsBubbleLayer.h"
#include "ui/FreeGetBubbles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// Each test gets its own harness and running scene. The pending reward in OpJni is static and not
// tied to either, which is why reward() sets it every time.
class CoinsRewardTest : public ::testing::Test {
protected:
    CoinsRewardTest() { scene = harness.run(); }
    static int coins() { return GlobalData::sharedGlobalData()->GetUserGold(); }
    CoinsBubbleRewardLayer* reward(int amount) {
        // The amount must be stored before create(). By the time the overlay is on the scene it
        // holds its own amount: the test with two quick rewards zeroes this static afterwards and
        // still expects the 30 coins.
        OpJni::_coinsReward = amount;
        CoinsBubbleRewardLayer* overlay = CoinsBubbleRewardLayer::create();
        // ASSERT_NE returns without a value, which does not compile in a function that returns a
        // pointer. The failure is only recorded here, and callers assert on the result.
        EXPECT_NE(overlay, nullptr);
        if (overlay) {
            scene->addChild(overlay, 10000);
        }
        return overlay;
    }
    template <class T> int count() { return screen_test::countChildren<T>(scene); }

    screen_test::ScreenHarness harness;
    stage::Scene* scene = nullptr;
};

TEST_F(CoinsRewardTest, TheRewardIsCreditedOnceHalfASecondInAndTheOverlayLeavesAtFourAndAHalf) {
    GlobalData::sharedGlobalData()->SetUserGold(5);
    ASSERT_NE(reward(30), nullptr);
    // The steps bracket each event. At 0.45 s nothing is credited, at 0.55 s 5 coins have become 5
    // + 30 = 35. The sound falls between 0.55 s and 0.85 s, and the overlay leaves between 4.35 s
    // and 4.55 s.
    harness.seconds(0.45f);
    EXPECT_EQ(coins(), 5);
    harness.seconds(0.1f);
    EXPECT_EQ(coins(), 35);
    EXPECT_EQ(OpJni::_coinsReward, 0);
    EXPECT_EQ(harness.effectPlays("buy"), 0);
    harness.seconds(0.3f);
    EXPECT_EQ(harness.effectPlays("buy"), 1);
    harness.seconds(3.5f); // 4.35 s
    EXPECT_EQ(count<CoinsBubbleRewardLayer>(), 1);
    harness.seconds(0.2f);
    EXPECT_EQ(count<CoinsBubbleRewardLayer>(), 0);
    EXPECT_EQ(coins(), 35);

    // A later overlay without a new reward credits nothing again.
    ASSERT_NE(CoinsBubbleRewardLayer::create(), nullptr);
    // New overlays find the static that the first credit cleared to 0. Had it kept its 30, each of
    // them would carry the same reward again.
    EXPECT_EQ(CoinsBubbleRewardLayer::create()->getReward(), 0);
}

TEST_F(CoinsRewardTest, ARewardOnABalanceNearTheTopStopsThereInsteadOfWrappingNegative) {
    // Adding 30 here would pass the largest int by 20, so the sum has to be capped.
    GlobalData::sharedGlobalData()->SetUserGold(INT_MAX - 10);
    ASSERT_NE(reward(30), nullptr);
    harness.seconds(0.6f);
    EXPECT_EQ(coins(), INT_MAX);
}

TEST_F(CoinsRewardTest, EachOfTwoQuickRewardsAndAFailureInBetweenKeepTheirOwnCoins) {
    GlobalData::sharedGlobalData()->SetUserGold(5);
    ASSERT_NE(reward(20), nullptr);
    // The second overlay arrives 0.3 s before the first one credits. After the last wait they are
    // 1.2 s and 1.0 s old, so both have paid: 5 + 20 + 30 = 55. Overlays that read the static only
    // when they pay would find 0.
    harness.seconds(0.2f);
    ASSERT_NE(reward(30), nullptr);
    auto* failure = CoinsRewardFailLayer::create();
    ASSERT_NE(failure, nullptr);
    OpJni::_coinsReward = 0; // as the host's failure callback does
    scene->addChild(failure, 10000);
    harness.seconds(1.0f);
    EXPECT_EQ(coins(), 55);
}

TEST_F(CoinsRewardTest, AnOverlayThatLeavesBeforeItSettlesStillCredits) {
    GlobalData::sharedGlobalData()->SetUserGold(5);
    CoinsBubbleRewardLayer* overlay = reward(40);
    ASSERT_NE(overlay, nullptr);
    harness.frames(3);
    overlay->removeFromParent(); // the scene was replaced under it
    EXPECT_EQ(coins(), 45);
    // This wait runs past the half-second mark, so a credit still pending after the removal would
    // show up as 85 coins.
    harness.seconds(1.0f);
    EXPECT_EQ(coins(), 45);
}

TEST_F(CoinsRewardTest, ATapShrinksTheOverlayAwayAndNothingUnderItSeesTheFinger) {
    auto* below = stage::createAutoreleased<screen_test::FingerCountingLayer>();
    below->setTouchEnabled(true);
    scene->addChild(below);
    CoinsBubbleRewardLayer* overlay = reward(10);
    ASSERT_NE(overlay, nullptr);
    // The tap comes at 1 s and the overlay is gone by about 1.55 s, long before it would leave by
    // itself at 4.5 s, so its departure is due to the tap.
    harness.seconds(1.0f);
    harness.tap({360, 640});
    EXPECT_EQ(below->touches, 0);
    EXPECT_EQ(harness.effectPlays("btn"), 1);
    harness.seconds(0.25f);
    EXPECT_GT(overlay->getScale(), 0.0f);
    EXPECT_LT(overlay->getScale(), 1.0f);
    harness.seconds(0.3f);
    EXPECT_EQ(count<CoinsBubbleRewardLayer>(), 0);
}

TEST_F(CoinsRewardTest, TheFailureForgetsTheRewardAndTheResurrectionAndLeavesAtTwoAndAHalf) {
    OpJni::_coinsReward = 25;
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);
    auto* failure = CoinsRewardFailLayer::create();
    ASSERT_NE(failure, nullptr);
    scene->addChild(failure, 10000);
    harness.seconds(0.45f);
    EXPECT_EQ(OpJni::_coinsReward, 25);
    harness.seconds(0.1f);
    EXPECT_EQ(OpJni::_coinsReward, 0);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    harness.seconds(1.85f); // 2.4 s
    EXPECT_EQ(count<CoinsRewardFailLayer>(), 1);
    harness.seconds(0.2f);
    EXPECT_EQ(count<CoinsRewardFailLayer>(), 0);
}

} // namespace

namespace {

// The world box of node's content.
stage::Rect worldBox(const stage::Node& node) {
    const stage::Size size = node.getContentSize();
    const stage::Vec2 a = node.convertToWorldSpace({0, 0});
    const stage::Vec2 b = node.convertToWorldSpace({size.width, size.height});
    // Two opposite corners are enough as long as the node is not rotated. The minimum and the
    // absolute difference keep the origin and size right even when a negative scale swaps the
    // corners.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The overlays come up after a video the free-coins dialog started, over that dialog: their panels
// must leave its title and its text readable, on every layout.
TEST(CoinsRewardOverFreeCoinsTest, ThePanelsLeaveTheDialogsTextsInView) {
    for (const stage::Size frame :
         {stage::Size{720, 1280}, stage::Size{1080, 2340}, stage::Size{1536, 2048}}) {
        for (const bool failed : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(frame.height)) + (failed ? " failed" : " reward"));
            screen_test::ScreenHarness h(frame);
            FreeCoinsBubbleLayer* dialog = h.show([] { return FreeCoinsBubbleLayer::create(); }, 60);
            ASSERT_NE(dialog, nullptr);
            OpJni::_coinsReward = failed ? 0 : 20;
            // The two layers are sibling types, so the conditional has no common pointer type
            // until one branch is cast to their base.
            CoinsOverlayLayer* overlay = failed
                                             ? static_cast<CoinsOverlayLayer*>(CoinsRewardFailLayer::create())
                                             : CoinsBubbleRewardLayer::create();
            ASSERT_NE(overlay, nullptr);
            h.runningScene()->addChild(overlay, 10000);
            h.seconds(1.2f); // settled, and the panel has popped in
            const stage::Sprite* panel = screen_test::findNode<stage::Sprite>(overlay);
            ASSERT_NE(panel, nullptr);
            const stage::Rect box = worldBox(*panel);
            // A panel without height could pass the overlap checks below without covering
            // anything, so its size is checked first.
            EXPECT_GT(box.size.height, 0.0f);
            for (const char* text : {"free_title", "free_text"}) {
                const stage::Widget* widget = dialog->widget(text);
                ASSERT_NE(widget, nullptr) << text;
                EXPECT_FALSE(box.intersectsRect(worldBox(*widget))) << text << " is under the panel";
            }
        }
    }
}

// A coins video that fails during a level: the offer comes back only when the shots are gone.
TEST(CoinsRewardFailInLevelTest, TheOfferComesBackOnlyToALevelWithoutShots) {
    for (const bool shotsLeft : {true, false}) {
        SCOPED_TRACE(shotsLeft);
        board_test::LevelHarness h;
        ASSERT_TRUE(h.open(board_test::LevelBuilder()
                               .row(0, "lan lan lan lan lan lan lan lan lan lan lan")
                               .goal(1, 12, "hong")
                               .ballNumber(25)
                               .shots({"hong"})));
        ASSERT_TRUE(h.untilPlayable());
        if (!shotsLeft) {
            h.controller->reduceBubble(h.controller->getBallNumber());
        }
        stage::Director::getInstance().getRunningScene()->addChild(CoinsRewardFailLayer::create());
        h.frames(40);
        // With the 25 shots left there must be no offer; with all of them taken away there must be
        // one. The frames before this are needed because the overlay acts after a delay, not when
        // it is added.
        EXPECT_EQ(h.controller->getChildByTag(kOutOfShotsOfferTag) != nullptr, !shotsLeft);
    }
}

} // namespace
