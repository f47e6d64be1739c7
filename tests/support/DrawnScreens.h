#pragma once
// Real screens of the game drawn through the SDL backend's off-screen renderer: a level in play,
// the level map and the pause dialog over a level, each from a fresh profile and the game's built
// resources, stepped in frames of 1/60 s. The drawing benchmark and the drawing tests share it.

#include "app/AppDelegate.h"
#include "app/GameBubbleScene.h"
#include "app/MainBubbleScene.h"
#include "bridge/OpJni.h"
#include "bridge/RecordingBridge.h"
#include "data/SharedGameData.h"
#include "level/GameBubbleshooterLayer.h"
#include "level/LevelAssets.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/NotificationCenter.h"
#include "stage/Scene.h"
#include "stage/UserDefault.h"
#include "stage/armature/Armature.h"
#include "stage/backend/sdl/SdlBackend.h"
#include "stage/physics/ShapeCache.h"
#include "ui/PauseBubbleGame.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace draw_test {

/// The level played: the first one without a tutorial over it (the guide pages of ui_cfg.json).
constexpr int kLevel = 6;

/// The screens drawn.
enum class Screen { Level, Map, Dialog };

inline const char* screenName(Screen screen) {
    return screen == Screen::Level ? "level" : screen == Screen::Map ? "map" : "dialog";
}

/// One screen of the game running on a headless SDL backend of the given size, drawn by SDL's
/// software renderer or by the GL renderer on an EGL pbuffer.
class DrawnScreen {
public:
    DrawnScreen(Screen screen, stage::Size frame,
                stage::RendererChoice renderer = stage::RendererChoice::Software) {
        auto backend = stage::SdlBackend::create({frame, true, "draw", renderer});
        if (!backend) {
            return;
        }
        backend_ = backend.get();
        stage::Director& director = stage::Director::getInstance();
        director.setBackend(std::move(backend));
        director.setFixedTimeStep(1.0f / 60.0f);
        char pattern[] = "/tmp/quellmoor-draw-XXXXXX";
        tempDir_ = ::mkdtemp(pattern) ? pattern : "/tmp";
        stage::FileUtils::getInstance().setSearchPaths({QUELLMOOR_BINARY_DIR "/Resources"});
        stage::FileUtils::getInstance().setWritablePath(tempDir_);
        stage::UserDefault::getInstance().setFilePath(tempDir_ + "/UserDefault.json");
        srand48(7);
        destroySharedGameData();
        OpJni::setBridge(std::make_unique<RecordingBridge>());
        AppDelegate::applyScreenLayout(director.getFrameSize());
        AppDelegate::writeFirstLaunchSettings();
        (void)preloadLevelAssets(); // a file that did not load has said so
        if (screen == Screen::Map) {
            // A new player's map: it opens on the first block of levels.
            director.runWithScene(MainBubbleScene::scene(1));
            frames(90); // the map has loaded and scrolled into place
            return;
        }
        UserData::sharedUserData()->setCurrentLevel(kLevel);
        director.runWithScene(GameBubbleScene::scene());
        frames(200); // the intro scroll is over: the level is in play
        if (screen == Screen::Dialog) {
            auto* level = dynamic_cast<GameBubbleScene*>(
                director.getRunningScene()->getChildByTag(kGameBubbleSceneTag));
            if (level && level->getGameLayer()) {
                level->getGameLayer()->addChild(PauseBubbleGame::create(), 34);
            }
            frames(40); // the dialog has come in
        }
    }
    ~DrawnScreen() {
        stage::Director::getInstance().reset();
        stage::NotificationCenter::getInstance().clear();
        stage::ShapeCache::getInstance().reset();
        stage::ArmatureDataManager::getInstance().clear();
        destroySharedGameData();
        OpJni::setBridge(nullptr);
        if (!tempDir_.empty() && tempDir_ != "/tmp") {
            std::filesystem::remove_all(tempDir_);
        }
    }
    DrawnScreen(const DrawnScreen&) = delete;
    DrawnScreen& operator=(const DrawnScreen&) = delete;

    /// False when SDL could not give an off-screen renderer.
    bool ok() const { return backend_ != nullptr; }
    stage::SdlBackend& backend() { return *backend_; }
    /// The software renderer (of a screen drawn in software).
    stage::SdlRenderer& renderer() { return static_cast<stage::SdlRenderer&>(backend_->renderer()); }
    /// The GL renderer, or null when the screen is drawn in software.
    stage::GlRenderer* glRenderer() { return backend_->glRenderer(); }

    /// Runs n whole frames (update and drawing).
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            stage::Director::getInstance().mainLoop();
        }
    }

private:
    stage::SdlBackend* backend_ = nullptr;
    std::string tempDir_;
};

} // namespace draw_test
