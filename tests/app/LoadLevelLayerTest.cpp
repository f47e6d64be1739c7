/*
 * Runs the loading layer and checks when it leaves, where it goes and that input does not disturb
 * it. The layer counts its own ticks; on the twentieth it removes itself, clears the flag and
 * calls the host, and the next scene is running one frame later. The flag in the shared game data
 * chooses between the menu scene and the level scene.
 */
#include "app/LoadLevelLayer.h"

#include "app/GameBubbleScene.h"
#include "app/MainBubbleScene.h"
#include "data/GlobalData.h"
#include "stage/Director.h"
#include "support/ScreenHarness.h"

#include <gtest/gtest.h>

namespace {

using screen_test::ScreenHarness;

TEST(LoadLevelLayerTest, LeavesOnTheTwentiethTickForWhereTheFlagSays) {
    struct Case {
        bool toMap;
        int expectedTag;
    };
    for (const Case& c : {Case{true, kMainBubbleSceneTag}, Case{false, kGameBubbleSceneTag}}) {
        SCOPED_TRACE(c.toMap ? "to the map" : "to a level");
        // A new harness for each direction, so the host's call counts start from zero.
        ScreenHarness harness;
        // Set before the loading scene is made, and expected to keep its value through the 19th
        // tick.
        GlobalData::sharedGlobalData()->setGiftOrGame(c.toMap);
        stage::Scene* loading = harness.run(LoadLevelLayer::scene());
        // The reference keeps the layer alive after it leaves its parent, since its count and
        // parent are still read then.
        stage::RefPtr<LoadLevelLayer> layer(screen_test::findNode<LoadLevelLayer>(loading));
        ASSERT_TRUE(layer);
        // Waits on the layer's count and not on a number of frames, so the test does not assume
        // one tick a frame.
        while (layer->getLoadNum() < 19) {
            harness.frames(1);
            ASSERT_EQ(harness.runningScene(), loading);
        }
        // The 19th tick changes nothing, up to the frame of the 20th.
        while (layer->getLoadNum() == 19) {
            EXPECT_TRUE(GlobalData::sharedGlobalData()->getGiftOrGame() == c.toMap);
            EXPECT_EQ(harness.host->callCount("hiddenNativeAd"), 0);
            harness.frames(1);
        }
        EXPECT_EQ(layer->getLoadNum(), 20);
        EXPECT_EQ(layer->getParent(), nullptr);
        // Cleared in both directions, so a trip to the map does not send the next loading there
        // too.
        EXPECT_FALSE(GlobalData::sharedGlobalData()->getGiftOrGame());
        EXPECT_EQ(harness.host->callCount("hiddenNativeAd"), 1);
        // The change of scene takes effect in the following frame.
        harness.frames(1);
        ASSERT_NE(harness.runningScene(), loading);
        EXPECT_NE(harness.runningScene()->getChildByTag(c.expectedTag), nullptr);
        if (c.toMap) {
            auto* menu =
                static_cast<MainBubbleScene*>(harness.runningScene()->getChildByTag(kMainBubbleSceneTag));
            EXPECT_EQ(menu->getFirstScreen(), kFirstScreenLevelMap);
        }
    }
}

TEST(LoadLevelLayerTest, TheBackKeyAndFingersDoNothingWhileLoading) {
    ScreenHarness harness;
    stage::Scene* loading = harness.run(LoadLevelLayer::scene());
    auto* layer = screen_test::findNode<LoadLevelLayer>(loading);
    ASSERT_NE(layer, nullptr);
    // The layer is registered for touches, so the tap below does meet a handler and still has no
    // effect.
    EXPECT_TRUE(stage::Director::getInstance().getTouchDispatcher().hasHandler(layer));
    harness.backKey();
    harness.tap({360, 640});
    EXPECT_EQ(harness.effectPlays("btn"), 0);
    EXPECT_TRUE(harness.host->calls().empty());
    EXPECT_EQ(harness.runningScene(), loading);
    EXPECT_EQ(layer->getParent(), loading);
    EXPECT_NE(layer->getMenuButton(), nullptr);
}

} // namespace
