#include "ui/FreeCoinsBubbleLayer.h"

#include "bridge/OpJni.h"
#include "data/Scenes.h"
#include "level/GameBubbleshooterLayer.h"
#include "stage/Director.h"
#include "stage/NotificationCenter.h"
#include "stage/Scene.h"
#include "ui/UiDelegate.h"

namespace {

constexpr const char* kLayoutFile = "UI/FreeCoins_UI.ExportJson";
constexpr int kLayoutZOrder = 35;
constexpr int kTouchPriority = -1280;
constexpr const char* kClosedMessage = "free_coins_close_msg";

DialogDef freeCoinsDef() {
    DialogDef def;
    def.layoutFile = kLayoutFile;
    def.layoutZOrder = kLayoutZOrder;
    def.touchPriority = kTouchPriority;
    def.pressTime = kOfferPressTime;
    return def;
}

// The level controller of the running level, or null when no level runs.
GameBubbleshooterLayer* runningLevel() {
    stage::Scene* running = stage::Director::getInstance().getRunningScene();
    stage::Node* level = running ? running->getChildByTag(kGameBubbleSceneTag) : nullptr;
    return level ? dynamic_cast<GameBubbleshooterLayer*>(level->getChildByTag(kLevelControllerTag)) : nullptr;
}

} // namespace

FreeCoinsBubbleLayer* FreeCoinsBubbleLayer::create() {
    return stage::createAutoreleased<FreeCoinsBubbleLayer>();
}

bool FreeCoinsBubbleLayer::init() {
    if (!initDialog(freeCoinsDef())) {
        return false;
    }
    setTag(kFreeCoinsTag);
    OpJni::hiddenBanner();
    bindButton("btn_free", kVideoTag);
    bindButton("btn_offer", kOfferTag);
    bindButton("btn_close", kCloseTag);
    finishSetUp();
    return true;
}

void FreeCoinsBubbleLayer::refreshShow() {
    if (stage::Widget* video = widget("btn_free")) {
        video->setEnabled(OpJni::callIsVideoReady());
    }
    if (stage::Widget* offers = widget("btn_offer")) {
        offers->setEnabled(OpJni::hasOffer());
    }
}

void FreeCoinsBubbleLayer::onEnter() {
    DialogLayer::onEnter();
    stage::NotificationCenter::getInstance().addObserver(this, kClosedMessage, [this](stage::Ref* sender) {
        if (sender == this) {
            return; // its own closing, already handled
        }
        // Another free-coins dialog closed: whoever stepped aside for this one comes back too.
        stage::NotificationCenter::getInstance().postNotification("shop_close_msg", this);
        leave();
    });
}

void FreeCoinsBubbleLayer::onButtonReleased(stage::Widget*, int tag) {
    if (tag == kVideoTag) {
        setBusy(false);
        OpJni::callVideoPlay();
    } else if (tag == kOfferTag) {
        setBusy(false);
        OpJni::callOfferWall();
    } else if (tag == kCloseTag) {
        playAction("Remove", [this] { closed(); });
    }
}

void FreeCoinsBubbleLayer::closed() {
    stage::NotificationCenter& centre = stage::NotificationCenter::getInstance();
    centre.postNotification(kClosedMessage, this);
    // The dialog that stepped aside for this one (a purchase dialog, the out-of-shots offer) comes back.
    centre.postNotification("shop_close_msg", this);
    setBusy(false);
    if (GameBubbleshooterLayer* level = runningLevel()) {
        level->refreshGold();
    }
    leave();
}

void FreeCoinsBubbleLayer::leave() {
    // Whoever removes this dialog, it lives until the frame ends: its callers are still running.
    retain();
    autorelease();
    if (delegate_) {
        delegate_->removeThisNode(kCloseTag, this);
    } else {
        removeFromParent();
    }
}
