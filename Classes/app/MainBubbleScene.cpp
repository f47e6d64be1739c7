/*
 * Loads the shared assets behind a loading picture, then switches between the start screen and the
 * level map. One timer does the loading and sets loaded_; a second one polls that flag and shows
 * the first screen. After that, control arrives through keyBackClicked() and through
 * removeThisNode(), which the screens call with a request tag. The three screen pointers own
 * nothing and steer the back key, so they have to be reset when their node goes.
 */
#include "app/MainBubbleScene.h"

#include "app/LoadingPicture.h"
#include "bridge/OpJni.h"
#include "data/SoundControl.h"
#include "level/LevelAssets.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Sprite.h"
#include "stage/ui/CachedAssets.h"
#include "ui/FreeCoinsBubbleLayer.h"
#include "ui/Giftbox.h"
#include "ui/LevelShooterLayer.h"
#include "ui/Welcome.h"

#include <algorithm>

namespace {
constexpr const char* kLoadTimer = "load_json";
constexpr const char* kLoadedTimer = "load_finished";
constexpr float kLoadDelay = 0.2f;
constexpr float kLoadedCheckInterval = 0.1f;
} // namespace

stage::Scene* MainBubbleScene::scene(int firstScreen) {
    stage::Scene* scene = stage::Scene::create();
    if (MainBubbleScene* layer = create(firstScreen)) {
        scene->addChild(layer);
    }
    return scene;
}

MainBubbleScene* MainBubbleScene::create(int firstScreen) {
    return stage::createAutoreleased<MainBubbleScene>(firstScreen);
}

bool MainBubbleScene::init(int firstScreen) {
    if (!Layer::init()) {
        return false;
    }
    welcome_ = nullptr;
    levelMap_ = nullptr;
    freeCoins_ = nullptr;
    loaded_ = false;
    firstScreen_ = firstScreen;

    const stage::Size window = stage::Director::getInstance().getWinSize();
    if (stage::Sprite* picture = createLoadingPicture(window, window.height)) {
        picture->setPosition(window.width / 2, window.height / 2);
        addChild(picture, 0, kLoadingPictureTag);
    }
    setKeypadEnabled(true);
    setTag(kMainBubbleSceneTag);
    // The check at about 0.1 s finds loaded_ still false and returns. The loading runs once after
    // 0.2 s, which leaves time for the picture to be drawn before the loading holds up the thread,
    // and a later check then moves on.
    schedule([this](float dt) { loadFinishedCall(dt); }, kLoadedTimer, kLoadedCheckInterval);
    scheduleOnce([this](float dt) { loadJson(dt); }, kLoadTimer, kLoadDelay);
    return true;
}

void MainBubbleScene::loadJson(float) {
    doLoadJson();
}

void MainBubbleScene::doLoadJson() {
    loadSharedAssets();
    // Set even if some files failed to load, so a missing asset does not leave the player on the
    // loading picture.
    loaded_ = true;
}

void MainBubbleScene::loadSharedAssets() {
    // A file that did not load has said so; the menus still work without it.
    (void)preloadLevelAssets();
    SoundControl::sharedSoundControl()->playBackgroundMusic("bgm", true);
}

void MainBubbleScene::loadFinishedCall(float) {
    if (!loaded_) {
        return;
    }
    // Ends the repeating check; if it kept running, it would build the first screen again every
    // 0.1 s.
    unscheduleAllCallbacks();
    removeChildByTag(kLoadingPictureTag, true);
    initCurrentUi(firstScreen_);
}

void MainBubbleScene::initCurrentUi(int screen) {
    if (screen == kFirstScreenWelcome) {
        showWelcome();
    } else if (screen == kFirstScreenLevelMap) {
        showLevelMap();
    }
}

void MainBubbleScene::showWelcome() {
    welcome_ = Welcome::create();
    if (!welcome_) {
        return; // the screen has said what it missed
    }
    // Set before addChild(), so the screen already has its delegate when it joins the scene.
    welcome_->setDelegate(this);
    addChild(welcome_);
}

void MainBubbleScene::showLevelMap() {
    levelMap_ = LevelShooterLayer::create();
    if (!levelMap_) {
        return;
    }
    levelMap_->setMainScene(this);
    levelMap_->setDelegate(this);
    addChild(levelMap_);
}

bool MainBubbleScene::isFreeCoinsOpen() const {
    // Compared, not followed: a dialog that left without telling us is simply not open.
    const std::vector<stage::Node*>& children = getChildren();
    return freeCoins_ && std::find(children.begin(), children.end(), freeCoins_) != children.end();
}

void MainBubbleScene::keyBackClicked() {
    SoundControl::sharedSoundControl()->playEffect("btn");
    // The start screen is tested first, and each path in this block returns, so the code below can
    // rely on welcome_ being null.
    if (welcome_) {
        if (isFreeCoinsOpen()) {
            STAGE_LOG_DEBUG("menu", "back key: the free-coins dialog is open on the start screen");
            return;
        }
        STAGE_LOG_DEBUG("menu", "back key on the start screen: the host decides");
        OpJni::callOnBackPressed();
        return;
    }
    // With the free-coins dialog open over the map this block is skipped, and the key does nothing
    // beyond its click sound.
    if (levelMap_ && !isFreeCoinsOpen()) {
        // The gift box stands over the map on the running scene; left there it would cover the
        // start screen that follows, so the key closes it first.
        if (Giftbox* gift = openGiftbox()) {
            STAGE_LOG_DEBUG("menu", "back key: the gift box closed");
            gift->removeFromParentAndCleanup(true);
            return;
        }
        // The second call is made only if the first one closed nothing, so one key press closes
        // one dialog at most and the map stays until a further press.
        if (levelMap_->closelayer(nullptr) || levelMap_->closePurchaseDialog()) {
            STAGE_LOG_DEBUG("menu", "back key: the level map closed its dialog");
            return;
        }
        STAGE_LOG_DEBUG("menu", "back key: from the level map to the start screen");
        levelMap_->removeFromParentAndCleanup(true);
        levelMap_ = nullptr;
        if (!welcome_) {
            // Clears whatever else this layer still holds, the free-coins dialog included, which
            // is why freeCoins_ is reset right after it.
            removeAllChildrenWithCleanup(true);
            freeCoins_ = nullptr;
            showWelcome();
        }
        return;
    }
    STAGE_LOG_DEBUG("menu", "back key: nothing to do");
}

Giftbox* MainBubbleScene::openGiftbox() {
    stage::Scene* running = stage::Director::getInstance().getRunningScene();
    if (!running) {
        return nullptr;
    }
    // Searches only the direct children of the running scene, because the gift box is attached
    // there and not to this layer. The first match is returned.
    for (stage::Node* child : running->getChildren()) {
        if (auto* gift = dynamic_cast<Giftbox*>(child)) {
            return gift;
        }
    }
    return nullptr;
}

void MainBubbleScene::removeSender(stage::Node* sender) {
    if (sender) {
        sender->removeFromParentAndCleanup(true);
    }
}

void MainBubbleScene::openFreeCoins() {
    if (isFreeCoinsOpen()) {
        return; // a second tap while it opens must not stack a second dialog
    }
    freeCoins_ = FreeCoinsBubbleLayer::create();
    if (!freeCoins_) {
        return;
    }
    freeCoins_->setDelegate(this);
    addChild(freeCoins_, kFreeCoinsZOrder);
}

void MainBubbleScene::removeThisNode(int tag, stage::Node* sender) {
    switch (tag) {
    case menu_request::kMapBack:
        removeSender(sender);
        // A map that is still a child of this layer has to be taken out here; if the map was
        // itself the sender, removeSender() has already detached it.
        if (levelMap_ && levelMap_->getParent() == this) {
            levelMap_->removeFromParentAndCleanup(true); // the sender was one of the map's own nodes
        }
        levelMap_ = nullptr;
        showWelcome();
        break;
    case menu_request::kMapCoins:
    case menu_request::kPurchaseCoins:
        // Neither request removes its sender: the dialog opens above the screen that asked, and
        // that screen stays in place.
        openFreeCoins();
        break;
    case menu_request::kFreeCoinsClosed:
        // Cleared before the node is removed, so isFreeCoinsOpen() already answers false while the
        // dialog is being taken down.
        freeCoins_ = nullptr;
        removeSender(sender);
        break;
    case menu_request::kWelcomePlay:
        OpJni::hiddenIcon();
        removeSender(sender);
        // The same test as for the map: a play button that sent the request leaves its screen
        // attached, so the screen is removed here, while a screen that sent it itself is already
        // detached.
        if (welcome_ && welcome_->getParent() == this) {
            welcome_->removeFromParentAndCleanup(true);
        }
        welcome_ = nullptr;
        // Shown only after the start screen is gone and welcome_ is null; with welcome_ still set,
        // the back key would go to the host instead of the map.
        showLevelMap();
        break;
    default:
        break;
    }
}

void MainBubbleScene::onExit() {
    stage::purgeCachedAssets();
    Layer::onExit();
}
