/*
 * Gives a player without shots four ways on: a video, a purchase, a detour for coins, or the
 * result dialog. onButtonReleased routes a release by its tag, and since busy gating is off, the
 * methods behind it have to cope with repeated releases themselves. The detour hides this dialog
 * instead of removing it; a shop message brings it back through showAgain, which refreshes the
 * buttons to match the new balance and what the host reports.
 */
#include "ui/FreeGetBubbles.h"

#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "data/SoundControl.h"
#include "level/GameBubbleshooterLayer.h"
#include "level/LevelHud.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/Scene.h"
#include "stage/ui/TouchGroup.h"
#include "ui/FreeCoinsBubbleLayer.h"
#include "ui/GameBubbleResult.h"
#include "ui/OfferTargets.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* kLayout = "UI/Reborn_UI.ExportJson";
constexpr int kLayoutZOrder = 38;
constexpr int kFreeTag = 3001;
constexpr int kGiveUpTag = 3007;
constexpr int kBuyTag = 3008;
constexpr int kCoinsTag = 3010;
constexpr int kResultZOrder = 34;
constexpr int kFreeCoinsZOrder = 23;
// The free button is drawn smaller than the others, and presses from there.
constexpr ButtonLook kFreeLook{0.75f, 0.55f};

// The messages after which the player may have the coins the offer asked for.
constexpr std::array<const char*, 6> kShopMessages = {"shop_close_msg", "shop_999_msg", "shop_499_msg",
                                                      "shop_1999_msg",  "shop_099_msg", "shop_4999_msg"};

bool hostHasFreeCoins() {
    // Both questions are asked: each refreshes what the host reports.
    const bool video = OpJni::callIsVideoReady();
    const bool offers = OpJni::hasOffer();
    return video || offers;
}

} // namespace

FreeGetBubbles* FreeGetBubbles::create() {
    return stage::createAutoreleased<FreeGetBubbles>();
}

bool FreeGetBubbles::init() {
    DialogDef def;
    def.layoutFile = kLayout;
    def.pressTime = kOfferPressTime;
    def.layoutZOrder = kLayoutZOrder;
    // Nothing in this class clears the busy flag, so with gating on, the first release, such as a
    // video request, would leave the other buttons dead.
    def.busyGating = false;
    def.untouchableUntilOpened = false;
    def.openingAction.clear();
    def.closingAction.clear();
    if (!initDialog(def)) {
        return false;
    }
    if (stage::Widget* free = bindButton("btn_free", kFreeTag, kFreeLook)) {
        // The look passed to bindButton serves the press feedback; setting its 0.75 here as well
        // makes the button rest at that scale before the first press.
        free->setScale(kFreeLook.scale);
    }
    bindButton("btn_close", kGiveUpTag);
    bindButton("reborn_btn_buy", kBuyTag);
    bindButton("btn_coins", kCoinsTag);
    finishSetUp();
    return true;
}

void FreeGetBubbles::refreshShow() {
    const bool video = OpJni::callIsVideoReady();
    const bool offers = OpJni::hasOffer();
    if (stage::Widget* free = widget("btn_free")) {
        // Visibility is only switched on here: without a video the button keeps the visibility it
        // had and is merely disabled.
        if (video) {
            free->setVisible(true);
        }
        free->setEnabled(video);
    }
    if (stage::Widget* coins = widget("btn_coins")) {
        coins->setEnabled(video || offers);
    }
    if (stage::Widget* add = widget("btn_add")) {
        add->setVisible(video || offers);
    }
    // A negative balance is shown as 0. The buy button opens at exactly the price: 9 coins leave
    // it disabled, 10 enable it.
    const int balance = std::max(0, GlobalData::sharedGlobalData()->GetUserGold());
    setWidgetText(widget("AtlasLabel_coins"), std::to_string(balance));
    if (stage::Widget* buy = widget("reborn_btn_buy")) {
        buy->setEnabled(balance >= kOfferShotsPrice);
    }
}

void FreeGetBubbles::onExit() {
    // A video asked for here can no longer resurrect this attempt; left set, the flag would turn
    // the next coin video's reward into a resurrection that finds no level.
    GlobalData::sharedGlobalData()->setfreeFuhuo(false);
    DialogLayer::onExit();
}

void FreeGetBubbles::onButtonReleased(stage::Widget*, int tag) {
    switch (tag) {
    case kFreeTag:
        // The flag is set before the video is requested, so it already stands when the reward
        // arrives. The offer stays open meanwhile.
        GlobalData::sharedGlobalData()->setfreeFuhuo(true);
        OpJni::callVideoPlay();
        break;
    case kGiveUpTag:
        giveUp();
        break;
    case kBuyTag:
        buyShots();
        break;
    case kCoinsTag:
        getMoreCoins();
        break;
    default:
        break;
    }
}

void FreeGetBubbles::giveUp() {
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    if (gaveUp_ || !scene) {
        return;
    }
    // The result dialog is built before the offer is given up: if that fails, gaveUp_ is still
    // false and the player can press again.
    GameBubbleResult* result = GameBubbleResult::create();
    if (!result) {
        STAGE_LOG_WARN("ui", "%s: the result dialog cannot be built; the offer stays", kLayout);
        return;
    }
    gaveUp_ = true;
    scene->addChild(result, kResultZOrder, kResultDialogTag);
    removeFromParent();
}

void FreeGetBubbles::buyShots() {
    // The button's state dates from the last refreshShow, so the balance is checked again at the
    // moment of purchase; too few coins turn the purchase into the detour for more.
    if (GlobalData::sharedGlobalData()->GetUserGold() < kOfferShotsPrice) {
        getMoreCoins();
        return;
    }
    GameBubbleshooterLayer* controller = runningLevelController();
    if (!controller) {
        STAGE_LOG_WARN("ui", "%s: no level runs to take the extra shots", kLayout);
        return;
    }
    controller->add3Bubble(false);
    SoundControl::sharedSoundControl()->playEffect("buy");
    setTouchEnabled(false);
    removeFromParent();
}

void FreeGetBubbles::getMoreCoins() {
    GameBubbleshooterLayer* controller = runningLevelController();
    // A free-coins dialog that is already open is found by its tag, so a second release neither
    // opens another nor registers the observers twice.
    if (!controller || controller->getChildByTag(kOfferFreeCoinsTag)) {
        return;
    }
    // Without a video or offers there is nothing to get coins from: hiding the offer then would
    // leave the level stuck under an invisible dialog, so it stays as it is.
    if (!hostHasFreeCoins()) {
        refreshShow();
        return;
    }
    FreeCoinsBubbleLayer* freeCoins = FreeCoinsBubbleLayer::create();
    if (!freeCoins) {
        STAGE_LOG_WARN("ui", "%s: the free-coins dialog cannot be built; the offer stays", kLayout);
        return;
    }
    setVisible(false);
    stage::NotificationCenter& centre = stage::NotificationCenter::getInstance();
    // The observers are in place before the free-coins dialog is added, so that no closing message
    // can be missed while this offer is hidden.
    for (const char* message : kShopMessages) {
        centre.addObserver(this, message, [this](stage::Ref*) { showAgain(); });
    }
    // This tag takes the place of kFreeCoinsTag, which the dialog gave itself in init; the check
    // at the top of this method relies on it.
    controller->addChild(freeCoins, kFreeCoinsZOrder, kOfferFreeCoinsTag);
}

void FreeGetBubbles::showAgain() {
    stage::NotificationCenter& centre = stage::NotificationCenter::getInstance();
    // The first message to arrive drops all the observers, so the next detour can register them
    // afresh. With 4 coins before the detour and 14 after it, the refresh below then enables the
    // buy button.
    for (const char* message : kShopMessages) {
        centre.removeObserver(this, message);
    }
    setVisible(true);
    refreshShow();
}
