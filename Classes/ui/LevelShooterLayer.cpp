/*
 * Builds the scrolling level list and its top bar, and routes what happens on them. A level button
 * stores its level in UserData and opens the start dialog; that dialog and the purchase dialog
 * answer through notifications, which the layer observes only between onEnter and onExit. Top bar
 * buttons go to the delegate by tag, and the back key goes to the menu scene's layer. Coins shown
 * in the bar are read again from GlobalData whenever a dialog or a coin pack may have changed
 * them.
 */
#include "ui/LevelShooterLayer.h"

#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "data/LevelMapData.h"
#include "data/Scenes.h"
#include "data/SoundControl.h"
#include "data/UiConfig.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/ScaleActions.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/armature/Armature.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/CachedAssets.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/TouchGroup.h"
#include "ui/BuyTool.h"
#include "ui/Giftbox.h"
#include "ui/LevelBubbleSprite.h"
#include "ui/LevelBubbleeSelected.h"
#include "ui/UiDelegate.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr const char* kBackground = "UI/UI/bg/bg_main.jpg";
constexpr const char* kTopBarBand = "UI/LevelUI/map_top_strip.png";
// Seconds, as is the press time below.
constexpr float kGiftDelay = 0.3f;
constexpr float kPressTime = 0.03f;
// The last level that goes straight to the loading scene: level 5 loads, level 6 opens the gift
// box.
constexpr int kLastLevelWithoutGift = 5;
// Each of these notifications ends in refreshShow(Ref*), which plays the coin animation when the
// notification carries no object.
const char* const kCoinPackMessages[] = {"shop_099_msg", "shop_499_msg", "shop_999_msg", "shop_1999_msg",
                                         "shop_4999_msg"};

} // namespace

LevelShooterLayer* LevelShooterLayer::create() {
    return stage::createAutoreleased<LevelShooterLayer>();
}

// The order matters: InitData clears the widget pointers that InitBG fills through InitTop, and
// the level map data is loaded before InitBG builds the rows.
bool LevelShooterLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    InitData();
    LevelMapData::ShareLevelMapData()->initData();
    InitBG();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setTag(kLevelMapTag);
    return true;
}

void LevelShooterLayer::InitData() {
    coinLabel_ = nullptr;
    backButton_ = nullptr;
    coinsButton_ = nullptr;
    freeCoinsButton_ = nullptr;
    selected_.reset();
}

// Six rows of 165 make 990. Without a side bar the height grows with the screen's aspect: 720 x
// 1280 gives 990 * 0.5625 * 1280 / 720 = 990, and 720 x 1440 gives 1113.75. With a side bar it
// shrinks as the screen gets taller: 1440 high gives 880.
float LevelShooterLayer::tableHeight() {
    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    if (GlobalData::sharedGlobalData()->getIsSideBar()) {
        return 990.0f * (1280.0f / visible.height);
    }
    return 990.0f * 0.5625f * visible.height / visible.width;
}

float LevelShooterLayer::calculateTableCellOffsetByCellIdx(float viewHeight, float rowHeight, int rows,
                                                           int block, int level, int levelInBlock) {
    // A list shorter than the view is pushed up so that level 1 still touches the top: four rows
    // of 165 in a view of 990 give 990 - 660 = 330.
    if (rowHeight * static_cast<float>(rows) <= viewHeight) {
        return viewHeight - rowHeight * static_cast<float>(rows);
    }
    const int levelFiles = UiConfig::getInstance()->getMaxConfigLevel();
    int shown = level;
    if (level != 1 && level >= levelFiles) {
        shown = levelFiles - 5;
    }
    // Offset 0 shows the end of the list, so the result is minus the height of the rows below the
    // wanted block. With 100 rows, block 6 and level 8 (levelInBlock 2), 100 + 2 - 8 - 6 = 88 rows
    // lie below, the offset is -14520, and a view of 990 shows levels 7 to 12.
    return -static_cast<float>(rows + levelInBlock - shown - block) * rowHeight;
}

void LevelShooterLayer::InitBG() {
    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    if (stage::Sprite* background = stage::Sprite::create(kBackground)) {
        const stage::Size size = background->getContentSize();
        background->setPosition(visible.width / 2, visible.height / 2);
        // The two axes are scaled separately, so the picture fills the screen exactly whatever its
        // proportions.
        background->setScaleX(visible.width / size.width);
        background->setScaleY(visible.height / size.height);
        addChild(background);
    }

    const float height = tableHeight();
    table_ = stage::TableView::create(this, {visible.width, height});
    table_->setDelegate(this);
    table_->setAnchorPoint({0.5f, 0.5f});
    table_->setPosition(0.0f, visible.height / 2 - height / 2);
    addChild(table_);
    table_->reloadData();

    UserData& profile = *UserData::sharedUserData();
    // A current level of 1 gives way to the unlock level; any other current level is the one the
    // list opens on.
    const int level = profile.getCurrentLevel() == 1 ? profile.GetUnlockLevel() : profile.getCurrentLevel();
    const float offset =
        calculateTableCellOffsetByCellIdx(height, kRowHeight, UiConfig::getInstance()->getLevelCount(),
                                          kRowsPerBlock, level, level % kRowsPerBlock);
    // Set after reloadData, when the rows the offset refers to have been loaded, and without
    // animation, so the map opens already in place.
    table_->setContentOffset({0.0f, offset}, false);

    // InitTop has to come before refreshShow, which writes to the coin label and free coins button
    // found there.
    InitTop();
    refreshShow();
    if (GlobalData::sharedGlobalData()->getGiftShow()) {
        // The timer lets init finish first: goToMainScene adds the gift box to the running scene
        // or replaces that scene, neither of which belongs in the middle of building this layer.
        scheduleOnce([this](float dt) { showGift(dt); }, "LevelShooterLayer.gift", kGiftDelay);
    }
}

bool LevelShooterLayer::hostOffersCoins() const {
    // Both questions are asked, as the host expects to hear both.
    const bool video = OpJni::callIsVideoReady();
    const bool offers = OpJni::hasOffer();
    return video || offers;
}

void LevelShooterLayer::InitTop() {
    topBar_ = stage::TouchGroup::create();
    stage::Widget* layout = stage::LayoutReader::getInstance().widgetFromFile(kTopBarFile);
    if (layout) {
        topBar_->addWidget(layout);
    }
    // The bar is laid out on the 720 x 1280 design screen: keep it at the top, in the middle.
    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    // With the origin at the bottom left, an 800 x 1440 screen puts the bar at (40, 160), and the
    // design screen itself puts it at (0, 0).
    topBar_->setPosition((visible.width - 720.0f) / 2, visible.height - 1280.0f);
    addChild(topBar_, kTopBarZOrder);
    if (visible.width > 720.0f) {
        // On a screen wider than the bar its band goes on to the edges, so the bar does not float.
        if (stage::Sprite* band = stage::Sprite::create(kTopBarBand)) {
            const stage::Size size = band->getContentSize();
            band->setAnchorPoint({0.0f, 1.0f});
            band->setPosition(0.0f, visible.height);
            band->setScaleX(visible.width / size.width);
            addChild(band, kTopBarZOrder - 1);
        }
    }

    coinsButton_ = topBar_->findWidgetByName("btn_coins");
    backButton_ = topBar_->findWidgetByName("btn_back");
    freeCoinsButton_ = topBar_->findWidgetByName("btn_FreeCoins");
    coinLabel_ = topBar_->findWidgetByName("AtlasLabel_coins");
    // The tags are more than labels: btCalback passes them to the delegate, and scaleAction uses
    // them to recognise the free coins button.
    const std::pair<stage::Widget*, int> buttons[] = {
        {coinsButton_, kCoinsTag}, {backButton_, kBackTag}, {freeCoinsButton_, kFreeCoinsTag}};
    for (const auto& [button, tag] : buttons) {
        if (!button) {
            continue;
        }
        button->setTag(tag);
        button->setTouchEventCallback(
            [this](stage::Widget* sender, stage::WidgetTouchEvent event) { btCalback(sender, event); });
    }
    // Each missing widget is tolerated, since its uses are guarded by null checks; the warning is
    // kept for a layout that loaded but lacks a name.
    if (layout && (!coinsButton_ || !backButton_ || !freeCoinsButton_ || !coinLabel_)) {
        STAGE_LOG_WARN("ui", "%s: a widget of the top bar is missing", kTopBarFile);
    }
    // Without an offer the coins button stays visible as the balance display but takes no touches,
    // and its add sign is hidden.
    if (!hostOffersCoins()) {
        if (coinsButton_) {
            coinsButton_->setEnabled(false);
        }
        if (stage::Widget* add = topBar_->findWidgetByName("btn_add")) {
            add->setVisible(false);
        }
    }
}

void LevelShooterLayer::refreshShow() {
    // The cast gives null both for a missing label and for a widget of another type, so either
    // leaves the text alone.
    if (auto* label = dynamic_cast<stage::AtlasLabel*>(coinLabel_)) {
        const int coins = GlobalData::sharedGlobalData()->GetUserGold();
        char text[16];
        // A negative balance is shown as 0; 16 characters hold any 32-bit int with its terminator.
        std::snprintf(text, sizeof text, "%d", coins < 0 ? 0 : coins);
        label->setString(text);
    }
    if (freeCoinsButton_ && !hostOffersCoins()) {
        freeCoinsButton_->setVisible(false);
        freeCoinsButton_->setEnabled(false);
    }
}

void LevelShooterLayer::refreshShow(stage::Ref* sender) {
    if (!sender) {
        if (stage::Armature* coin = stage::Armature::create("coin")) {
            const stage::Size visible = stage::Director::getInstance().getVisibleSize();
            coin->setPosition(visible.width / 2, visible.height);
            addChild(coin, kCoinAnimationZOrder);
            coin->getAnimation()->play("coin_add");
        }
    }
    refreshShow();
}

// The free coins button rests at 0.8 and shrinks to 0.6, the others rest at 1.0 and shrink to 0.8.
// Ended and Cancelled both restore the resting scale, or a press dragged off the button would
// leave it small; only Ended makes the sound.
void LevelShooterLayer::scaleAction(stage::WidgetTouchEvent event, stage::Widget* widget) {
    const bool freeCoins = widget->getTag() == kFreeCoinsTag;
    switch (event) {
    case stage::WidgetTouchEvent::Began:
        widget->runAction(stage::ScaleTo::create(kPressTime, freeCoins ? 0.6f : 0.8f));
        break;
    case stage::WidgetTouchEvent::Ended:
        SoundControl::sharedSoundControl()->playEffect("btn");
        widget->runAction(stage::ScaleTo::create(kPressTime, freeCoins ? 0.8f : 1.0f));
        break;
    case stage::WidgetTouchEvent::Cancelled:
        widget->runAction(stage::ScaleTo::create(kPressTime, freeCoins ? 0.8f : 1.0f));
        break;
    case stage::WidgetTouchEvent::Moved:
        break;
    }
}

// The scaling comes first because the delegate call or removeFromParent may take the map, and the
// widget with it, out of the tree. Nothing here touches a member afterwards.
void LevelShooterLayer::btCalback(stage::Widget* widget, stage::WidgetTouchEvent event) {
    scaleAction(event, widget);
    if (event != stage::WidgetTouchEvent::Ended) {
        return;
    }
    if (delegate_) {
        delegate_->removeThisNode(widget->getTag(), this);
    } else {
        removeFromParent();
    }
}

void LevelShooterLayer::onPlay(stage::Node* item) {
    // The button's tag is the base plus its level. The level is stored before anything opens, as
    // goToMainScene reads it back to choose between gift box and loading scene.
    UserData::sharedUserData()->setCurrentLevel(item->getTag() - kLevelButtonTagBase);
    SoundControl::sharedSoundControl()->playEffect("btn");
    addSelectedLayer();
    if (!getSelectedLayer()) {
        goToMainScene(nullptr); // without its start dialog the level still starts
    }
}

void LevelShooterLayer::goToMainScene(stage::Ref*) {
    stage::Director& director = stage::Director::getInstance();
    stage::Scene* running = director.getRunningScene();
    if (UserData::sharedUserData()->getCurrentLevel() > kLastLevelWithoutGift) {
        Giftbox* gift = Giftbox::create();
        if (gift && running) {
            // The gift box is added to the scene rather than to the map, so it does not depend on
            // the map staying in the tree.
            running->addChild(gift, kGiftZOrder);
        }
        return;
    }
    if (stage::Scene* loading = makeLoadingScene()) {
        director.replaceScene(loading);
    }
}

void LevelShooterLayer::showGift(float) {
    goToMainScene(nullptr);
}

LevelBubbleeSelected* LevelShooterLayer::getSelectedLayer() const {
    // The held reference keeps the pointer valid after the dialog has removed itself, so having a
    // parent is what tells an open dialog from a closed one.
    return selected_ && selected_->getParent() ? selected_.get() : nullptr;
}

void LevelShooterLayer::addSelectedLayer() {
    closelayer(nullptr);
    LevelBubbleeSelected* dialog = LevelBubbleeSelected::create();
    // Resetting to null on a failed create makes getSelectedLayer return null, which onPlay takes
    // as the sign to start the level directly.
    selected_.reset(dialog);
    if (!dialog) {
        return;
    }
    dialog->setMainScene(mainScene_);
    addChild(dialog, kLevelStartZOrder);
}

bool LevelShooterLayer::closelayer(stage::Ref*) {
    LevelBubbleeSelected* open = getSelectedLayer();
    // Letting go first is fine: open is non-null only while the dialog has a parent, and the
    // parent keeps it alive until removeFromParent.
    selected_.reset();
    if (!open) {
        return false;
    }
    open->removeFromParent();
    return true;
}

bool LevelShooterLayer::closePurchaseDialog() {
    // The purchase dialog took the level start dialog's place: asked to close, it goes the way
    // its own close request goes ("buy_close_msg"), and the level start dialog comes back.
    for (stage::Node* child : getChildren()) {
        if (dynamic_cast<BuyTool*>(child)) {
            stage::NotificationCenter::getInstance().postNotification("close_buy_layer");
            // Leaves the loop at once: the notification runs redisplayBubbleSelectedUi, which adds
            // a child, so the list being walked may have changed.
            return true;
        }
    }
    return false;
}

void LevelShooterLayer::buySkill() {
    refreshShow();
    if (BuyTool* buy = BuyTool::create()) {
        addChild(buy, kBuyToolZOrder);
    }
}

// Reached both when the purchase dialog closes and after a purchase, so the coins are read again
// before a new start dialog is built.
void LevelShooterLayer::redisplayBubbleSelectedUi() {
    refreshShow();
    addSelectedLayer();
}

int LevelShooterLayer::numberOfCellsInTableView(stage::TableView*) {
    return std::max(0, UiConfig::getInstance()->getMaxConfigLevel());
}

stage::Size LevelShooterLayer::tableCellSizeForIndex(stage::TableView*, int) {
    return {kRowWidth, kRowHeight};
}

// Rows count from 0 and levels from 1, so row 0 holds level 1. If the button cannot be created,
// the row is still returned, empty.
stage::TableViewCell* LevelShooterLayer::tableCellAtIndex(stage::TableView*, int idx) {
    // A new cell every time: a row's button is built for its level and its current progress.
    stage::TableViewCell* cell = stage::TableViewCell::create();
    cell->setAnchorPoint({0.5f, 0.5f});
    cell->setContentSize({stage::Director::getInstance().getVisibleSize().width, kRowHeight});
    if (LevelBubbleSprite* button =
            LevelBubbleSprite::create(idx + 1, [this](stage::Node* item) { onPlay(item); })) {
        button->setPosition(0.0f, kRowHeight / 2); // the button is centred on the row
        cell->addChild(button);
    }
    return cell;
}

// Presses arrive through each button's own callback to onPlay, so a touch on the row itself does
// nothing.
void LevelShooterLayer::tableCellTouched(stage::TableView*, stage::TableViewCell*) {}

// The callbacks capture this, so every observer added here has to be gone before the layer is;
// onExit removes them all together.
void LevelShooterLayer::onEnter() {
    Layer::onEnter();
    stage::NotificationCenter& center = stage::NotificationCenter::getInstance();
    center.addObserver(this, "selected_play_msg", [this](stage::Ref* object) { goToMainScene(object); });
    center.addObserver(this, "selected_addskill_msg", [this](stage::Ref*) { buySkill(); });
    center.addObserver(this, "buy_close_msg", [this](stage::Ref*) { redisplayBubbleSelectedUi(); });
    center.addObserver(this, "buy_xn_nnn_msg", [this](stage::Ref*) { redisplayBubbleSelectedUi(); });
    for (const char* message : kCoinPackMessages) {
        center.addObserver(this, message, [this](stage::Ref* object) { refreshShow(object); });
    }
}

void LevelShooterLayer::onExit() {
    stage::NotificationCenter::getInstance().removeAllObservers(this);
    stage::purgeCachedAssets();
    Layer::onExit();
}

void LevelShooterLayer::keyBackClicked() {
    // The map takes the key only to hand it on: the menu scene closes the map or its dialog.
    if (mainScene_) {
        // The menu scene may remove the map during this call; the extra reference keeps the object
        // alive until the method returns.
        stage::RefPtr<LevelShooterLayer> keepAlive(this);
        mainScene_->keyBackClicked();
    }
}
