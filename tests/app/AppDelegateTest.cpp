/*
 * Checks how the application fits itself to the shape of the screen and which settings it stores
 * at first launch. The screen tests give the Director a frame size, pass the same size to
 * AppDelegate, then read the outcome from the shared GlobalData. One starts each shape from fresh
 * data, the other changes the shape under data that lives on. The launch test works through
 * UserDefault alone.
 */
#include "app/AppDelegate.h"

#include "data/GameDataTestFixture.h"
#include "data/GlobalData.h"
#include "profile/ProfileKeys.h"
#include "stage/Director.h"
#include "stage/UserDefault.h"

namespace {

using AppDelegateTest = GameDataTestFixture;

TEST_F(AppDelegateTest, ScreenShapeChoosesThePolicyAndThePlayingArea) {
    struct Case {
        stage::Size frame;
        stage::ResolutionPolicy policy;
        // With FixedWidth the expected value is the frame's own width (1080 for 1080x1920); with
        // FixedHeight it is 720, whatever the frame's width.
        float playAreaWidth;
        bool sideBars;
        // The frame scaled to the design side the policy fixes: 1536x2048 at height 1280 gives
        // 1536 * 1280 / 2048 = 960 across.
        stage::Size visible;
    };
    const Case cases[] = {
        // 1.78: tall, the whole width plays and the visible height grows.
        {{1080, 1920}, stage::ResolutionPolicy::FixedWidth, 1080, false, {720, 1280}},
        // 1.33: wide, a 720-wide column between side bars.
        {{1536, 2048}, stage::ResolutionPolicy::FixedHeight, 720, true, {960, 1280}},
        // Exactly 1.6 counts as wide.
        {{800, 1280}, stage::ResolutionPolicy::FixedHeight, 720, true, {800, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        // Dropping the shared data keeps one case from passing on values the case before it left
        // behind. It also means the state pointer must be fetched anew in each round.
        destroySharedGameData();
        stage::Director::getInstance().setFrameSize(c.frame);
        AppDelegate::applyScreenLayout(c.frame);
        GlobalData* state = GlobalData::sharedGlobalData();
        EXPECT_EQ(state->getResolutionPolicy(), c.policy);
        EXPECT_FLOAT_EQ(state->getPlayAreaWidth(), c.playAreaWidth);
        EXPECT_EQ(state->getIsSideBar(), c.sideBars);
        EXPECT_EQ(stage::Director::getInstance().getVisibleSize(), c.visible);
    }
}

// The shared data is kept between steps, so a refit has to overwrite what the last shape set.
// Policy and side bars flip at each step, which makes a stale value show; the width alone would
// not, being 720 in both of the last two steps.
TEST_F(AppDelegateTest, ATurnedScreenFitsThePlayingAreaAgain) {
    struct Step {
        stage::Size frame;
        stage::ResolutionPolicy policy;
        float playAreaWidth;
        bool sideBars;
    };
    // One running game whose surface changes shape, wide and tall in turn.
    const Step steps[] = {
        {{1536, 2048}, stage::ResolutionPolicy::FixedHeight, 720, true},
        {{1080, 2340}, stage::ResolutionPolicy::FixedWidth, 1080, false},
        {{800, 1280}, stage::ResolutionPolicy::FixedHeight, 720, true},
        {{720, 1280}, stage::ResolutionPolicy::FixedWidth, 720, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.frame.width << "x" << step.frame.height);
        stage::Director::getInstance().setFrameSize(step.frame);
        AppDelegate::refitScreen(step.frame);
        GlobalData* state = GlobalData::sharedGlobalData();
        EXPECT_EQ(state->getResolutionPolicy(), step.policy);
        EXPECT_FLOAT_EQ(state->getPlayAreaWidth(), step.playAreaWidth);
        EXPECT_EQ(state->getIsSideBar(), step.sideBars);
    }
}

TEST_F(AppDelegateTest, FirstLaunchSetsTheVolumesOnceAndLaterLaunchesKeepChanges) {
    stage::UserDefault& settings = stage::UserDefault::getInstance();
    AppDelegate::writeFirstLaunchSettings();
    EXPECT_TRUE(settings.getBoolForKey(profile_keys::kFirstTimeValue));
    EXPECT_FLOAT_EQ(settings.getFloatForKey(profile_keys::kSoundVolumePercent), 50.0f);
    EXPECT_FLOAT_EQ(settings.getFloatForKey(profile_keys::kMusicVolumePercent), 50.0f);

    // 20 differs from the initial 50, so a second call that wrote the volumes again would be
    // caught.
    settings.setFloatForKey(profile_keys::kMusicVolumePercent, 20.0f);
    AppDelegate::writeFirstLaunchSettings();
    EXPECT_FLOAT_EQ(settings.getFloatForKey(profile_keys::kMusicVolumePercent), 20.0f);

    // A launch flag stored with another type reads as not done, yet the chosen volume stays.
    settings.setStringForKey(profile_keys::kFirstTimeValue, "true");
    AppDelegate::writeFirstLaunchSettings();
    // The text value has been replaced by a real bool, so the next launch reads the flag as done.
    EXPECT_TRUE(settings.getBoolForKey(profile_keys::kFirstTimeValue));
    EXPECT_FLOAT_EQ(settings.getFloatForKey(profile_keys::kMusicVolumePercent), 20.0f);
}

} // namespace
