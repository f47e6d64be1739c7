/*
 * Starts the whole application under a screen harness and checks what it told the analytics, the
 * host and the audio. Every AppDelegateLaunchTest case calls launch first, then reads the recorded
 * calls or queues window events and runs a frame to have them handled. The last test needs no
 * application and drives the analytics start on its own.
 */
#include "app/AppDelegate.h"
#include "app/MainBubbleScene.h"
#include "bridge/Analytics.h"
#include "stage/Director.h"
#include "support/ScreenHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

using screen_test::ScreenHarness;

class AppDelegateLaunchTest : public ::testing::Test {
protected:
    void launch() {
        app = std::make_unique<AppDelegate>();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        harness.frames(1);
    }
    // Joins call and argument with a space, so a record with an empty argument ends in a space, as
    // in "applicationWillEnterForeground ".
    std::vector<std::string> analyticsCalls() const {
        std::vector<std::string> calls;
        for (const AnalyticsRecord& r : harness.analytics) {
            calls.push_back(r.call + " " + r.argument);
        }
        return calls;
    }
    // Counts exact matches of the whole recorded string, so a call recorded with arguments is not
    // counted by its name alone.
    int musicCalls(const std::string& call) {
        const auto& calls = harness.backend().nullAudio().calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // The event is only queued here; the frame that follows handles it.
    void send(stage::InputEvent::Type type) {
        harness.backend().queueEvent({type, 0, {}});
        harness.frames(1);
    }

    // Declared before app, so the application is destroyed first, while the harness still stands.
    ScreenHarness harness;
    std::unique_ptr<AppDelegate> app;
};

TEST_F(AppDelegateLaunchTest, LaunchStartsTheAnalyticsWakesTheHostAndOpensTheStartScreen) {
    launch();
    EXPECT_TRUE(Analytics::isValidAppKey(AppDelegate::analyticsAppKey()));
    EXPECT_EQ(analyticsCalls(),
              (std::vector<std::string>{std::string("start ") + AppDelegate::analyticsAppKey(),
                                        "startLevel 01", "finishLevel 01"}));
    EXPECT_EQ(harness.host->callCount("callOnRewardAwaken"), 1);
    EXPECT_DOUBLE_EQ(stage::Director::getInstance().getAnimationInterval(), 1.0 / 60.0);
    auto* menu = dynamic_cast<MainBubbleScene*>(harness.runningScene()->getChildByTag(kMainBubbleSceneTag));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getFirstScreen(), kFirstScreenWelcome);
}

TEST_F(AppDelegateLaunchTest, HiddenWindowsStopFramesAndMusicUntilShownAgain) {
    launch();
    harness.seconds(2.0f); // the foreground time the background report carries
    // Drops the records of the launch, so the lists below hold only what the window events report.
    harness.analytics.clear();
    stage::Director& director = stage::Director::getInstance();

    send(stage::InputEvent::Type::EnterBackground);
    EXPECT_FALSE(director.isAnimating());
    EXPECT_EQ(musicCalls("pauseMusic"), 1);
    ASSERT_EQ(analyticsCalls(), (std::vector<std::string>{"applicationDidEnterBackground 2"}));
    const unsigned frames = director.getTotalFrames();
    // Ten more frames are asked for while hidden, and the director's own count must not move.
    harness.frames(10);
    EXPECT_EQ(director.getTotalFrames(), frames);

    send(stage::InputEvent::Type::EnterForeground);
    EXPECT_TRUE(director.isAnimating());
    EXPECT_EQ(musicCalls("resumeMusic"), 1);
    EXPECT_EQ(analyticsCalls(), (std::vector<std::string>{"applicationDidEnterBackground 2",
                                                          "applicationWillEnterForeground "}));
}

TEST(AnalyticsStartTest, AMalformedKeyStartsNothing) {
    std::vector<AnalyticsRecord> records;
    Analytics::setListener([&](const AnalyticsRecord& r) { records.push_back(r); });
    // An empty key, one of 23 characters, one of 25, and one of 24 that ends in g, which is no
    // hexadecimal digit.
    for (const char* bad :
         {"", "5e2b9c41d07a3f86b1c4e29", "5e2b9c41d07a3f86b1c4e2900", "5e2b9c41d07a3f86b1c4e29g"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Analytics::start(bad, ""));
    }
    EXPECT_TRUE(records.empty());
    // The listener holds records by reference, so it has to be replaced before the test returns.
    Analytics::setListener({});
}

} // namespace
