/*
 * Checks that calls on the static OpJni functions reach the installed host bridge and that
 * Analytics records reach its listener. Tests with a host move a RecordingBridge into OpJni and
 * keep a raw pointer to read back what arrived. Bridge, listener and the last video answer are
 * process-wide, so each has to be put back before the next test.
 */
#include "bridge/OpJni.h"

#include "bridge/Analytics.h"
#include "bridge/RecordingBridge.h"

#include <gtest/gtest.h>

namespace {

class OpJniTest : public ::testing::Test {
protected:
    void TearDown() override {
        OpJni::setBridge(nullptr);
        // A listener left in place would keep a reference to a finished test's local vector.
        Analytics::setListener({});
    }
};

TEST_F(OpJniTest, WithoutAHostRequestsDoNothing) {
    OpJni::setBridge(nullptr);
    EXPECT_EQ(OpJni::getBridge(), nullptr);
    OpJni::onEvent("shop_1", "shop_1", 1); // must simply return
}

TEST_F(OpJniTest, EventsReachTheInstalledHostInOrder) {
    auto bridge = std::make_unique<RecordingBridge>();
    // The unique_ptr is empty after the move, so the pointer for reading back must be taken first.
    RecordingBridge* host = bridge.get();
    OpJni::setBridge(std::move(bridge));
    OpJni::onEvent("into_level", "level_id", 4);
    OpJni::onEvent("prop_bomb", "prop_bomb", 1);
    ASSERT_EQ(host->events().size(), 2u);
    EXPECT_EQ(host->events()[0].eventId, "into_level");
    EXPECT_EQ(host->events()[0].label, "level_id");
    EXPECT_EQ(host->events()[0].value, 4);
    EXPECT_EQ(host->events()[1].eventId, "prop_bomb");
}

TEST_F(OpJniTest, AnalyticsRecordsGoToTheListener) {
    std::vector<AnalyticsRecord> records;
    Analytics::setUserLevel(3); // no listener yet: the log only
    Analytics::setListener([&](const AnalyticsRecord& record) { records.push_back(record); });
    Analytics::setUserLevel(9);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].call, "setUserLevel");
    EXPECT_EQ(records[0].argument, "9");
}

TEST_F(OpJniTest, HostMethodsAreCalledByTheirHostNames) {
    auto bridge = std::make_unique<RecordingBridge>();
    RecordingBridge* host = bridge.get();
    OpJni::setBridge(std::move(bridge));
    OpJni::callToMarket();
    OpJni::callOfferWall();
    OpJni::hiddenNativeAd();
    // Three calls give four entries, because hiddenNativeAd also asks for hideBanner. Names are
    // compared letter by letter, callOferrwallPlay included.
    EXPECT_EQ(host->calls(), (std::vector<std::string>{"callViewInMarket", "callOferrwallPlay",
                                                       "hiddenNativeAd", "hideBanner"}));
}

TEST_F(OpJniTest, VideoReadyIsCachedAndIsTheAnswerWithoutAHost) {
    auto bridge = std::make_unique<RecordingBridge>();
    RecordingBridge* host = bridge.get();
    OpJni::setBridge(std::move(bridge));
    EXPECT_FALSE(OpJni::callIsVideoReady());
    host->setAnswer("callIsVideoReady", true);
    EXPECT_TRUE(OpJni::callIsVideoReady());
    host->setMissing("callIsVideoReady");
    EXPECT_TRUE(OpJni::callIsVideoReady()) << "a host that cannot answer leaves the last answer";
    host->setMissing("hasOffer");
    EXPECT_FALSE(OpJni::hasOffer());
    OpJni::setBridge(nullptr);
    EXPECT_TRUE(OpJni::callIsVideoReady()); // the last answer stands
    EXPECT_FALSE(OpJni::hasOffer());
    // TearDown leaves this static flag alone, so a true left here would be the starting answer of
    // a later test in the same process.
    OpJni::_isVideoReady = false;
}

} // namespace
