#include "app/AppDelegate.h"

#include "app/GameBubbleScene.h"
#include "data/GlobalData.h"
#include "data/SharedGameData.h"
#include "data/SoundControl.h"
#include "level/LevelAssets.h"
#include "profile/ProfileKeys.h"
#include "stage/Director.h"
#include "stage/UserDefault.h"

namespace {
constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;
constexpr float kTallScreenRatio = 1.6f;
constexpr float kFirstRunVolumePercent = 50.0f;
} // namespace

AppDelegate::~AppDelegate() {
    destroySharedGameData();
}

void AppDelegate::applyScreenLayout(stage::Size frameSize) {
    GlobalData* state = GlobalData::sharedGlobalData();
    state->setPlayAreaWidth(frameSize.width);
    stage::ResolutionPolicy policy = stage::ResolutionPolicy::FixedWidth;
    if (frameSize.width > 0 && frameSize.height / frameSize.width <= kTallScreenRatio) {
        policy = stage::ResolutionPolicy::FixedHeight;
        state->setPlayAreaWidth(kDesignWidth);
        state->setIsSideBar(true);
    }
    stage::Director::getInstance().setDesignResolutionSize(kDesignWidth, kDesignHeight, policy);
    state->setResolutionPolicy(policy);
}

void AppDelegate::writeFirstLaunchSettings() {
    stage::UserDefault& settings = stage::UserDefault::getInstance();
    if (!settings.getBoolForKey(profile_keys::kFirstTimeValue, false)) {
        settings.setFloatForKey(profile_keys::kSoundVolumePercent, kFirstRunVolumePercent);
        settings.setFloatForKey(profile_keys::kMusicVolumePercent, kFirstRunVolumePercent);
        settings.setBoolForKey(profile_keys::kFirstTimeValue, true);
    }
}

bool AppDelegate::applicationDidFinishLaunching() {
    stage::Director& director = stage::Director::getInstance();
    director.setAnimationInterval(1.0 / 60.0);
    applyScreenLayout(director.getFrameSize());

    writeFirstLaunchSettings();
    // The game's shell (start screen and level map, whose loading step loads the tables and the
    // animations and starts the music) comes later; until then a launch does that loading itself and
    // opens the profile's current level. A file that did not load has said so; the rest still plays.
    (void)preloadLevelAssets();
    SoundControl::sharedSoundControl()->playBackgroundMusic("bgm", true);
    director.runWithScene(GameBubbleScene::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    stage::Director::getInstance().stopAnimation();
    SoundControl::sharedSoundControl()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    stage::Director::getInstance().startAnimation();
    SoundControl::sharedSoundControl()->resumeBackgroundMusic();
}
