/*
 * Holds the screen on a loading picture for twenty ticks, then replaces the scene with the level
 * map or a level. The menu made in init goes into the picture in onEnter, which also restarts the
 * count and the timer behind callVideo. The last tick detaches the layer from scene, timers and
 * touch dispatcher before the shared gift-or-game flag picks the next scene.
 */
#include "app/LoadLevelLayer.h"

#include "app/GameBubbleScene.h"
#include "app/LoadingPicture.h"
#include "app/MainBubbleScene.h"
#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Sprite.h"

namespace {
constexpr const char* kTickTimer = "load_tick";
constexpr float kTickInterval = 0.1f;
constexpr int kLastQuietTick = 19; // the 20th tick (about 2 s) leaves
constexpr int kSwallowAllPriority = -128;
} // namespace

stage::Scene* LoadLevelLayer::scene() {
    stage::Scene* scene = stage::Scene::create();
    if (LoadLevelLayer* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

LoadLevelLayer* LoadLevelLayer::create() {
    return stage::createAutoreleased<LoadLevelLayer>();
}

bool LoadLevelLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    stage::Menu* menu = stage::Menu::create();
    menu->setPosition(0, 0);
    // The layer's own reference keeps the menu until onEnter hands it to the picture; it has no
    // parent before that.
    setMenuButton(menu);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    stage::Director& director = stage::Director::getInstance();
    const stage::Size visible = director.getVisibleSize();
    const stage::Vec2 origin = director.getVisibleOrigin();
    // With the anchor point honoured, the layer's middle rather than its lower-left corner lands
    // on the centre of the visible area.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    return true;
}

void LoadLevelLayer::onEnter() {
    Layer::onEnter();
    OpJni::showNativeAdByUp();
    stage::Director& director = stage::Director::getInstance();
    const stage::Size visible = director.getVisibleSize();
    const stage::Vec2 origin = director.getVisibleOrigin();
    if (stage::Sprite* picture =
            createLoadingPicture(visible, director.getWinSize().height, menuButton_.get())) {
        picture->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        addChild(picture);
    }
    loadNum_ = 0;
    // The callback captures this without retaining it, so the timer has to be cancelled whenever
    // the layer leaves.
    schedule([this](float dt) { callVideo(dt); }, kTickTimer, kTickInterval);
}

void LoadLevelLayer::callVideo(float) {
    STAGE_LOG_DEBUG("loading", "tick %d", loadNum_);
    ++loadNum_;
    if (loadNum_ <= kLastQuietTick) {
        return;
    }
    unscheduleAllCallbacks();
    // Nothing of this layer may run again: it leaves the scene, the dispatcher and its timers (it
    // lives on to the end of the frame).
    removeFromParentAndCleanup(true);
    stage::Director& director = stage::Director::getInstance();
    director.getTouchDispatcher().removeHandler(this);
    // Runs the exit step only if the removal above has not already ended the running state.
    if (isRunning()) {
        onExit();
    }
    GlobalData* state = GlobalData::sharedGlobalData();
    if (state->getGiftOrGame()) {
        // No level starts from here: nothing chosen or drawn for one may wait for a later start.
        state->dropLevelStart();
    }
    // The flag must still be set here: cleared any earlier, it would send a gift visit into a
    // level.
    director.replaceScene(state->getGiftOrGame() ? MainBubbleScene::scene(kFirstScreenLevelMap)
                                                 : GameBubbleScene::scene());
    state->setGiftOrGame(false);
    OpJni::hiddenNativeAd();
}

// Claiming the touch is what lets the swallowing registration keep it from later handlers.
bool LoadLevelLayer::onTouchBegan(stage::Touch*) {
    return true;
}

void LoadLevelLayer::keyBackClicked() {
    STAGE_LOG_DEBUG("loading", "back key ignored while loading");
}

void LoadLevelLayer::registerWithTouchDispatcher() {
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, kSwallowAllPriority, true);
}

void LoadLevelLayer::onExit() {
    unscheduleAllCallbacks();
    Layer::onExit();
}
