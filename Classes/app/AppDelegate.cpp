/*
 * Runs the game through its life: launch, background and foreground changes, a new screen size,
 * and the final tear-down. The launch stores the screen layout and the first-run settings before
 * it makes the menu scene, because scenes read that shared state as they are built. Later pauses
 * and resumes arrive through the handler the launch gives to the director, which needs its backend
 * in place by then.
 */
#include "app/AppDelegate.h"

#include "app/MainBubbleScene.h"
#include "bridge/Analytics.h"
#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "data/SharedGameData.h"
#include "data/SoundControl.h"
#include "profile/ProfileKeys.h"
#include "stage/Director.h"
#include "stage/Scene.h"
#include "stage/UserDefault.h"

#include <cassert>

namespace {
constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;
constexpr float kTallScreenRatio = 1.6f;
constexpr float kFirstRunVolumePercent = 50.0f;
// The launch's own analytics level: the start-up ran through.
constexpr const char* kLaunchLevel = "01";
} // namespace

AppDelegate::~AppDelegate() {
    // The handler captures this object, so it goes first: no late event may reach a half-destroyed
    // delegate or the shared data deleted next.
    stage::Director::getInstance().setLifecycleHandler({});
    destroySharedGameData();
}

const char* AppDelegate::analyticsAppKey() {
    return QUELLMOOR_ANALYTICS_APP_KEY;
}

void AppDelegate::applyScreenLayout(stage::Size frameSize) {
    GlobalData* state = GlobalData::sharedGlobalData();
    state->setPlayAreaWidth(frameSize.width);
    stage::ResolutionPolicy policy = stage::ResolutionPolicy::FixedWidth;
    // The width test avoids a division by zero and lets a zero width count as tall. 1080 x 1920
    // gives 1.78, so the width is fixed and the play area is 1080; 1536 x 2048 gives 1.33, so the
    // height is fixed and the play area is 720.
    const bool wide = frameSize.width > 0 && frameSize.height / frameSize.width <= kTallScreenRatio;
    if (wide) {
        policy = stage::ResolutionPolicy::FixedHeight;
        state->setPlayAreaWidth(kDesignWidth);
    }
    state->setIsSideBar(wide); // a screen turned from wide to tall loses its side bars
    stage::Director::getInstance().setDesignResolutionSize(kDesignWidth, kDesignHeight, policy);
    state->setResolutionPolicy(policy);
}

void AppDelegate::refitScreen(stage::Size frameSize) {
    applyScreenLayout(frameSize);
    stage::Director& director = stage::Director::getInstance();
    stage::Scene* running = director.getRunningScene();
    auto* menu =
        running ? dynamic_cast<MainBubbleScene*>(running->getChildByTag(kMainBubbleSceneTag)) : nullptr;
    // Both pointers null means the menu layer shows neither screen, and the scene stays. A running
    // level has no child with the menu tag, so it is left alone too.
    if (menu && (menu->getWelcome() || menu->getLevelMap())) {
        director.replaceScene(
            MainBubbleScene::scene(menu->getLevelMap() ? kFirstScreenLevelMap : kFirstScreenWelcome));
    }
}

void AppDelegate::writeFirstLaunchSettings() {
    stage::UserDefault& settings = stage::UserDefault::getInstance();
    if (!settings.getBoolForKey(profile_keys::kFirstTimeValue, false)) {
        // A flag lost or stored with another type must not reset volumes the player has chosen.
        for (const char* key : {profile_keys::kSoundVolumePercent, profile_keys::kMusicVolumePercent}) {
            // With music stored at 80 and no sound value, only sound becomes 50.
            if (!settings.hasKey(key)) {
                settings.setFloatForKey(key, kFirstRunVolumePercent);
            }
        }
        settings.setBoolForKey(profile_keys::kFirstTimeValue, true);
    }
}

bool AppDelegate::applicationDidFinishLaunching() {
    // A failed start (a badly set key) has said so; the game plays without analytics.
    (void)Analytics::start(analyticsAppKey(), "");

    stage::Director& director = stage::Director::getInstance();
    assert(director.hasBackend() && "the host installs the backend before the launch");
    director.setAnimationInterval(1.0 / 60.0);
    // Every change other than EnteredBackground is handled as a return to the foreground.
    director.setLifecycleHandler([this](stage::AppLifecycle change) {
        if (change == stage::AppLifecycle::EnteredBackground) {
            applicationDidEnterBackground();
        } else {
            applicationWillEnterForeground();
        }
    });
    applyScreenLayout(director.getFrameSize());
    writeFirstLaunchSettings();

    OpJni::toaWakenCoin();
    Analytics::startLevel(kLaunchLevel);
    Analytics::finishLevel(kLaunchLevel);

    director.runWithScene(MainBubbleScene::scene(kFirstScreenWelcome));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Analytics::applicationDidEnterBackground();
    stage::Director::getInstance().stopAnimation();
    SoundControl::sharedSoundControl()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    Analytics::applicationWillEnterForeground();
    stage::Director::getInstance().startAnimation();
    SoundControl::sharedSoundControl()->resumeBackgroundMusic();
}
