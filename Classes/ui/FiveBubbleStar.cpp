/*
 * Asks for a rating and sends the player on to the level's next step. One layout serves both
 * outcomes: init hides the widget that does not fit a won or a lost level. The first release of a
 * button sets answered_, moves the stored rate level and ends in closeToLevel, which hands over to
 * the running level's controller once the closing action is done.
 */
#include "ui/FiveBubbleStar.h"

#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "level/GameBubbleshooterLayer.h"
#include "profile/ProfileKeys.h"
#include "stage/UserDefault.h"
#include "stage/ui/TouchGroup.h"
#include "ui/OfferTargets.h"

namespace {

constexpr const char* kLayout = "UI/Rate_UI.ExportJson";
constexpr int kTouchPriority = -1280;
constexpr int kRateTag = 55;
constexpr int kCloseTag = 56;
constexpr int kRateLevelDefault = 8;
constexpr int kRateLevelStepRated = 10;
constexpr int kRateLevelStepDeclined = 5;
constexpr float kBusyTime = 0.5f;
// The store page opens over the game; the prompt leaves once it is in front.
constexpr float kCloseAfterRating = 1.0f;

// The step is added to the stored value, not to the level just played: with nothing stored yet,
// declining gives 8 + 5 = 13 and rating gives 8 + 10 = 18.
void moveRateLevel(int step) {
    stage::UserDefault& settings = stage::UserDefault::getInstance();
    settings.setIntegerForKey(profile_keys::kHaveRateLevel,
                              settings.getIntegerForKey(profile_keys::kHaveRateLevel, kRateLevelDefault) +
                                  step);
}

} // namespace

FiveBubbleStar* FiveBubbleStar::create() {
    return stage::createAutoreleased<FiveBubbleStar>();
}

bool FiveBubbleStar::init() {
    DialogDef def;
    def.layoutFile = kLayout;
    def.pressTime = kOfferPressTime;
    def.touchPriority = kTouchPriority;
    def.releaseSound.clear();
    if (!initDialog(def)) {
        return false;
    }
    bindButton("btn_rate", kRateTag);
    bindButton("btn_close", kCloseTag);
    const bool won = GlobalData::sharedGlobalData()->getGameWin();
    if (stage::Widget* hidden = widget(won ? "reborn" : "rate")) {
        hidden->setVisible(false);
    }
    finishSetUp();
    return true;
}

void FiveBubbleStar::onButtonReleased(stage::Widget*, int tag) {
    // Scheduled ahead of the answer check, so a release that is then ignored also gets its busy
    // flag cleared after half a second.
    scheduleOnce([this](float) { setBusy(false); }, "rate.busy", kBusyTime);
    // One answer only: the busy flag clears before a rating has closed the prompt.
    if (answered_ || (tag != kRateTag && tag != kCloseTag)) {
        return;
    }
    answered_ = true;
    if (tag == kCloseTag) {
        moveRateLevel(kRateLevelStepDeclined);
        closeToLevel(false);
        return;
    }
    OpJni::callToMarket();
    stage::UserDefault::getInstance().setBoolForKey(profile_keys::kHaveRate, true);
    moveRateLevel(kRateLevelStepRated);
    scheduleOnce([this](float) { closeToLevel(true); }, "rate.close", kCloseAfterRating);
}

void FiveBubbleStar::closeToLevel(bool rated) {
    close([this, rated] {
        // The resurrection removes this prompt from the level; it stays alive until the close is over.
        retain();
        autorelease();
        GameBubbleshooterLayer* controller = runningLevelController();
        if (!controller) {
            return;
        }
        // Only a rating after a lost level leads to the resurrection; declining, or rating after a
        // win, goes to toWinlayer. The outcome is read again here, when the close is over, not
        // carried over from init.
        if (rated && !GlobalData::sharedGlobalData()->getGameWin()) {
            controller->GameResurrection(this);
        } else {
            controller->toWinlayer();
        }
    });
}
