/*
 * Builds the scene for one attempt at a level and passes frames, touches and the back key to the
 * level controller. The layer creates the physics world, then hands its ownership over with the
 * controller's creation and keeps only a raw pointer. If the controller cannot be made, init fails
 * and the player gets the level map instead.
 */
#include "app/GameBubbleScene.h"

#include "app/MainBubbleScene.h"
#include "board/BoardPhysics.h"
#include "bridge/Analytics.h"
#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "data/SoundControl.h"
#include "level/GameBubbleshooterLayer.h"
#include "profile/UserData.h"
#include "stage/ColorLayer.h"
#include "stage/Director.h"
#include "stage/Log.h"

namespace {
constexpr std::uint8_t kSideBarOpacity = 60;
// Above the default order, so the bars cover the board's edges although they are added before the
// controller.
constexpr int kSideBarZOrder = 1;
} // namespace

stage::Scene* GameBubbleScene::scene() {
    // Reported before the layer is built, so an attempt that ends on the level map has been
    // reported as well.
    Analytics::startLevel(std::to_string(UserData::sharedUserData()->getCurrentLevel()));
    GameBubbleScene* layer = create();
    if (!layer) {
        // What stopped it has said why; an empty scene would leave the player nowhere to go.
        STAGE_LOG_WARN("app", "level %d cannot be opened; back to the level map",
                       UserData::sharedUserData()->getCurrentLevel());
        return MainBubbleScene::scene(kFirstScreenLevelMap);
    }
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(layer);
    return scene;
}

GameBubbleScene* GameBubbleScene::create() {
    return stage::createAutoreleased<GameBubbleScene>();
}

bool GameBubbleScene::init() {
    if (!Layer::init()) {
        return false;
    }
    int level = UserData::sharedUserData()->getCurrentLevel();
    OpJni::onEvent("into_level", "level_id", level);
    std::unique_ptr<b2World> world = initWord();
    // Taken now because the move below leaves the local pointer empty.
    world_ = world.get();
    addBackground();
    if (GlobalData::sharedGlobalData()->getIsSideBar()) {
        addSideBars();
    }
    // Made ahead of the controller, which receives this layer and can ask it for the node through
    // getEffectsNode().
    effectsNode_ = stage::Sprite::create();
    effectsNode_->setScale(1.0f);
    effectsNode_->setPosition(0, 0);
    addChild(effectsNode_);

    gameLayer_ = GameBubbleshooterLayer::create(level, this, std::move(world));
    if (!gameLayer_) {
        world_ = nullptr; // gone with the board that could not be built
        return false;
    }
    addChild(gameLayer_);

    scheduleUpdate();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Other code finds the running level by looking for this tag among the scene's children.
    setTag(kGameBubbleSceneTag);
    return true;
}

std::unique_ptr<b2World> GameBubbleScene::initWord() {
    return createLevelWorld();
}

void GameBubbleScene::addBackground() {
    stage::Director& director = stage::Director::getInstance();
    stage::Size visible = director.getVisibleSize();
    stage::Vec2 origin = director.getVisibleOrigin();
    stage::Sprite* background = stage::Sprite::create("UI/UI/bg/bg_main.jpg");
    if (!background) {
        return; // the texture cache has said which file is missing
    }
    stage::Size picture = background->getContentSize();
    background->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    // An empty picture would divide by zero. The two scales are independent, so the picture fills
    // the visible area even if its proportions change: 720 x 1280 shown on 960 x 1280 is stretched
    // by 1.33 across and 1 down.
    if (picture.width > 0 && picture.height > 0) {
        background->setScaleX(visible.width / picture.width);
        background->setScaleY(visible.height / picture.height);
    }
    addChild(background);
}

void GameBubbleScene::addSideBars() {
    stage::Size visible = stage::Director::getInstance().getVisibleSize();
    // A visible width of 960 and a play area of 720 give bars 120 wide, the right one starting at
    // 840. A play area as wide as the view or wider leaves no room and adds none.
    float width = (visible.width - GlobalData::sharedGlobalData()->getPlayAreaWidth()) / 2;
    if (width <= 0) {
        return;
    }
    const stage::Color4B black{0, 0, 0, kSideBarOpacity};
    stage::ColorLayer* left = stage::ColorLayer::create(black, width, visible.height);
    left->setPosition(0, 0);
    addChild(left, kSideBarZOrder);
    stage::ColorLayer* right = stage::ColorLayer::create(black, width, visible.height);
    right->setPosition(visible.width - width, 0);
    addChild(right, kSideBarZOrder);
}

void GameBubbleScene::update(float dt) {
    if (gameLayer_) {
        gameLayer_->update(dt);
    }
    // Comes after the controller's step, so a sound queued during this frame need not wait for the
    // next.
    SoundControl::sharedSoundControl()->upPlayEffect();
}

bool GameBubbleScene::onTouchBegan(stage::Touch* touch) {
    // Without a controller the answer is false and the touch is not taken.
    return gameLayer_ && gameLayer_->onTouchBegan(touch);
}

void GameBubbleScene::onTouchMoved(stage::Touch* touch) {
    if (gameLayer_) {
        gameLayer_->onTouchMoved(touch);
    }
}

void GameBubbleScene::onTouchEnded(stage::Touch* touch) {
    if (gameLayer_) {
        gameLayer_->onTouchEnded(touch);
    }
}

void GameBubbleScene::keyBackClicked() {
    SoundControl::sharedSoundControl()->playEffect("btn");
    if (gameLayer_) {
        gameLayer_->keyBackClicked();
    }
}

void GameBubbleScene::registerWithTouchDispatcher() {
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
}
