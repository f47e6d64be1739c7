/*
 * Copies the host's pending reward into the layer at init, pays it out once, and shows a panel
 * with the amount and a coin animation. Payment comes from whichever happens first: onSettle,
 * which the base class schedules after entry, or onExit when the layer goes before that. Both pass
 * through credit(), where credited_ makes a later call do nothing. A payment on settling also
 * refreshes the gold shown by the running level, or else by the map and an open free-coins dialog.
 */
#include "ui/CoinsBubbleRewardLayer.h"

#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "data/SoundControl.h"
#include "level/GameBubbleshooterLayer.h"
#include "stage/CallFunc.h"
#include "stage/DelayTime.h"
#include "stage/LabelAtlas.h"
#include "stage/Log.h"
#include "stage/Sequence.h"
#include "stage/Sprite.h"
#include "stage/armature/Armature.h"
#include "stage/armature/ArmatureAnimation.h"
#include "stage/armature/ArmatureDataManager.h"
#include "ui/FreeCoinsBubbleLayer.h"
#include "ui/LevelShooterLayer.h"
#include "ui/OfferTargets.h"

#include <cstdio>

namespace {

// Counted from entry, not from settling: the first 0.5 s pass before the panel shows, so it stays
// up for about 4 s.
constexpr float kLifetime = 4.5f;
constexpr float kBuySoundDelay = 0.3f;
constexpr const char* kCoinFile = "coin/coin.ExportJson";
constexpr const char* kBottom = "UI/coins_reward/coins_reward_bottom.png";
constexpr const char* kCoins = "UI/coins_reward/coins.png";
constexpr const char* kFont = "UI/coins_reward/coins_font.png";
constexpr int kFontCellWidth = 34;
constexpr int kFontCellHeight = 38;
constexpr float kCoinsOffset = -80.0f;
constexpr float kAmountOffset = 25.0f;
constexpr int kCoinArmatureZ = 1000;

// The free-coins dialog may sit in the menu layer, in the map, or straight in the scene.
FreeCoinsBubbleLayer* openFreeCoinsDialog(stage::Node* menu) {
    stage::Node* map = menu->getChildByTag(kLevelMapTag);
    // The first match wins. map and the menu's parent may each be null, which the holder test
    // skips.
    for (stage::Node* holder : {menu, map, menu->getParent()}) {
        if (auto* dialog = holder ? dynamic_cast<FreeCoinsBubbleLayer*>(holder->getChildByTag(kFreeCoinsTag))
                                  : nullptr) {
            return dialog;
        }
    }
    return nullptr;
}

} // namespace

CoinsBubbleRewardLayer* CoinsBubbleRewardLayer::create() {
    return stage::createAutoreleased<CoinsBubbleRewardLayer>();
}

bool CoinsBubbleRewardLayer::init() {
    if (!initOverlay(kLifetime)) {
        return false;
    }
    reward_ = OpJni::_coinsReward;
    // The armature manager has said what is wrong with the file; the coins still show.
    (void)stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kCoinFile);
    return true;
}

void CoinsBubbleRewardLayer::onSettle() {
    // Crediting clears only the host's amount; reward_ keeps its value, so buildPanel() can still
    // print it.
    credit(true);
    showPanel(buildPanel());
    if (stage::Armature* coin = stage::Armature::create("coin")) {
        coin->setPosition(panelPosition());
        coin->getAnimation()->play("coin_add");
        // Added to the layer and not to the panel, so the panel's pop-in scaling leaves the coin
        // alone.
        addChild(coin, kCoinArmatureZ);
    }
    runAction(stage::Sequence::create(stage::DelayTime::create(kBuySoundDelay), stage::CallFunc::create([] {
                                          SoundControl::sharedSoundControl()->playEffect("buy");
                                      })));
}

void CoinsBubbleRewardLayer::onExit() {
    if (!credited_) {
        credit(false); // the screens are going too
    }
    CoinsOverlayLayer::onExit();
}

void CoinsBubbleRewardLayer::credit(bool refreshScreens) {
    if (credited_) {
        return;
    }
    // Set before the amount is looked at, so a zero or negative reward counts as settled too and
    // onExit has nothing left to do.
    credited_ = true;
    // Spent: no later overlay may credit the same reward again.
    OpJni::_coinsReward = 0;
    if (reward_ <= 0) {
        return;
    }
    GlobalData::sharedGlobalData()->CreditUserGold(reward_);
    if (!refreshScreens) {
        return;
    }
    if (GameBubbleshooterLayer* controller = runningLevelController()) {
        controller->refreshGold();
    } else if (stage::Node* menu = runningMenuLayer()) {
        if (auto* map = dynamic_cast<LevelShooterLayer*>(menu->getChildByTag(kLevelMapTag))) {
            map->refreshShow();
        }
        if (FreeCoinsBubbleLayer* dialog = openFreeCoinsDialog(menu)) {
            dialog->refreshShow();
        }
    }
}

stage::Node* CoinsBubbleRewardLayer::buildPanel() const {
    stage::Sprite* bottom = stage::Sprite::create(kBottom);
    if (!bottom) {
        STAGE_LOG_WARN("ui", "%s: cannot be loaded; the reward shows without its panel", kBottom);
        // showPanel() uses its argument without a null check, so a plain sprite replaces the
        // picture and carries the coins and the amount.
        bottom = stage::Sprite::create();
    }
    const stage::Size size = bottom->getContentSize();
    const stage::Vec2 centre{size.width / 2, size.height / 2};
    if (stage::Sprite* coins = stage::Sprite::create(kCoins)) {
        // Children are placed from the panel's own corner: on a 300 x 100 panel the centre is
        // (150, 50), the coins go to (70, 50) and the amount to (175, 50).
        coins->setPosition(centre + stage::Vec2{kCoinsOffset, 0.0f});
        bottom->addChild(coins);
    }
    char text[32];
    // The colon follows '9' in ASCII, so in an atlas starting at '0' it is cell 10: a reward of 50
    // draws cells 10, 5 and 0.
    std::snprintf(text, sizeof text, ":%d", reward_);
    if (stage::LabelAtlas* amount =
            stage::LabelAtlas::create(text, kFont, kFontCellWidth, kFontCellHeight, '0')) {
        amount->setAnchorPoint({0.5f, 0.5f});
        amount->setPosition(centre + stage::Vec2{kAmountOffset, 0.0f});
        bottom->addChild(amount);
    }
    return bottom;
}
