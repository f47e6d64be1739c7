// The desktop's simulated phone: its answers, its rewarded video and its store.

#include "host/DesktopBridge.h"

#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "stage/Scene.h"
#include "support/ScreenHarness.h"
#include "ui/CoinsBubbleRewardLayer.h"
#include "ui/CoinsRewardFailLayer.h"

#include <gtest/gtest.h>

namespace {

// The harness supplies a running scene and the game time a simulated video needs. Rewards and
// failures appear as overlays that are children of that scene, so the tests count children by type
// to learn how a video ended.
class DesktopBridgeTest : public ::testing::Test {
protected:
    DesktopBridgeTest() { scene = harness.run(); }

    template <class T> int count() const { return screen_test::countChildren<T>(scene); }

    screen_test::ScreenHarness harness;
    stage::Scene* scene = nullptr;
};

TEST_F(DesktopBridgeTest, AnswersWhatItsServicesSayAndNoToEverythingElse) {
    const char* questions[] = {"callIsVideoReady", "hasOffer", "isNativeAdsAvailable", "hasIcon"};
    // Services that are not set count as absent, so a bridge built from the defaults answers no to
    // each of the four questions.
    DesktopBridge none{DesktopServices{}};
    for (const char* method : questions) {
        EXPECT_EQ(none.callBool(method), false) << method;
    }
    DesktopServices all;
    all.videoReady = all.offers = all.nativeAds = all.icon = true;
    DesktopBridge every{all};
    for (const char* method : questions) {
        EXPECT_EQ(every.callBool(method), true) << method;
    }
    // Having every service does not turn other questions into a yes: a method without a service
    // behind it, known to the game or not, gets false.
    EXPECT_EQ(every.callBool("callOnBackPressed"), false);
    EXPECT_EQ(every.callBool("noSuchMethod"), false);
    // Requests without a simulation are only logged, at any time.
    every.callVoid("hideBanner");
    every.callVoid("callOferrwallPlay");
    every.showIcon(0.1f, 0.1f, 0.75f, 0.5f);
    EXPECT_FALSE(every.isVideoPlaying());
}

TEST_F(DesktopBridgeTest, AWatchedVideoGrantsItsCoinsAfterASecondOfGameTimeOnce) {
    DesktopServices services;
    services.videoReady = true;
    services.videoReward = 30;
    DesktopBridge bridge{services};
    bridge.callVoid("callVideoPlay");
    EXPECT_TRUE(bridge.isVideoPlaying());
    bridge.callVoid("callVideoPlay"); // a second press while it plays brings no second reward
    // The two waits straddle the second the video takes: nothing may have arrived after 0.9
    // seconds, and the reward must be there after 1.1.
    harness.seconds(0.9f);
    EXPECT_EQ(count<CoinsBubbleRewardLayer>(), 0);
    EXPECT_EQ(OpJni::_coinsReward, 0);
    harness.seconds(0.2f);
    EXPECT_FALSE(bridge.isVideoPlaying());
    EXPECT_EQ(count<CoinsBubbleRewardLayer>(), 1);
    EXPECT_EQ(OpJni::_coinsReward, 30);
    // The second press was made at the same moment as the first, so a reward of its own would have
    // come well within these two seconds.
    harness.seconds(2.0f);
    EXPECT_EQ(count<CoinsBubbleRewardLayer>(), 1);
    EXPECT_EQ(count<CoinsRewardFailLayer>(), 0);
}

TEST_F(DesktopBridgeTest, AFailingOrMissingVideoEndsInTheFailureOverlay) {
    DesktopServices failing;
    failing.videoReady = true;
    failing.videoFails = true;
    DesktopServices missing; // not ready: the game asked anyway and still hears an answer
    for (const DesktopServices& services : {failing, missing}) {
        // The loop runs over a copy of the child list, because removing a child changes the
        // scene's own list. Clearing the scene keeps the first round's overlay out of the second
        // round's count.
        for (stage::Node* child : std::vector<stage::Node*>(scene->getChildren())) {
            child->removeFromParent();
        }
        DesktopBridge bridge{services};
        // Starting from 7 makes the check for 0 below meaningful: a failure has to clear the
        // amount left from before, not just add nothing.
        OpJni::_coinsReward = 7;
        bridge.callVoid("callVideoPlay");
        harness.seconds(1.1f);
        EXPECT_EQ(count<CoinsRewardFailLayer>(), 1);
        EXPECT_EQ(count<CoinsBubbleRewardLayer>(), 0);
        EXPECT_EQ(OpJni::_coinsReward, 0);
    }
}

TEST_F(DesktopBridgeTest, AVideoOfABridgeThatIsGoneNeverReports) {
    DesktopServices services;
    services.videoReady = true;
    {
        DesktopBridge bridge{services};
        bridge.callVoid("callVideoPlay");
        // The bridge goes away halfway through its video. The wait after the block takes the total
        // to 1.5 seconds, past the moment the reward was due.
        harness.seconds(0.5f);
    }
    harness.seconds(1.0f);
    EXPECT_EQ(count<CoinsBubbleRewardLayer>(), 0);
}

TEST_F(DesktopBridgeTest, APurchaseCreditsItsPackAndAnUnknownProductNothing) {
    GlobalData& global = *GlobalData::sharedGlobalData();
    // The gold starts at 100, so a total of 300 shows that the pack adds 200 to what is there
    // rather than replacing it.
    global.SetUserGold(100);
    DesktopBridge bridge{DesktopServices{}};
    EXPECT_TRUE(bridge.completePurchase("quellmoor.coins1"));
    EXPECT_EQ(global.GetUserGold(), 300);
    EXPECT_FALSE(bridge.completePurchase("quellmoor.coins9"));
    EXPECT_EQ(global.GetUserGold(), 300);
}

TEST_F(DesktopBridgeTest, EventsReachTheSink) {
    std::vector<std::string> heard;
    DesktopBridge bridge{DesktopServices{},
                         [&heard](const std::string& id, const std::string& label, int value) {
                             // The id, label and value are joined into one string, so a single
                             // comparison covers what arrived and that it arrived once.
                             heard.push_back(id + " " + label + " " + std::to_string(value));
                         }};
    bridge.onEvent("into_level", "level_id", 3);
    EXPECT_EQ(heard, std::vector<std::string>{"into_level level_id 3"});
    DesktopBridge silent{DesktopServices{}};
    silent.onEvent("into_pause", "into_pause", 1); // no sink: only the log
}

} // namespace
