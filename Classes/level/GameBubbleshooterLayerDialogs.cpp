// The level controller's side of what the player does around the board: the in-level skills, the
// pause button and the back key, the out-of-shots offers and the extra shots, the result dialog and
// the ways out of the level. The dialogs report back through notifications or by calling in here.

#include "board/Bubble.h"
#include "board/MapLayer.h"
#include "board/Random.h"
#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "data/Scenes.h"
#include "data/SoundControl.h"
#include "data/UiConfig.h"
#include "level/GameBubbleshooterLayer.h"
#include "level/LevelDialogs.h"
#include "level/LevelExit.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/ScaleActions.h"
#include "stage/Scene.h"
#include "stage/UserDefault.h"

#include <cstdlib>

namespace {

// The count under this key lives in UserDefault, not in the controller: zero means the attempt has
// made no offer yet, anything else sends the next end of the level straight to the result dialog.
constexpr const char* kOffersMadeKey = "GAME_RESURRECTION";
constexpr const char* kRatedKey = "HAVE_RATE";
constexpr float kPressTime = 0.03f;
constexpr float kPressedScale = 0.8f;
constexpr int kExtraShotsPrice = 10;
// From this level on a player who has not rated is asked to.
constexpr int kFirstRatingLevel = 4;
// With a video ready, the rating prompt takes this percentage and above of the offers.
constexpr int kRatingPromptPercent = 90;
constexpr float kResurrectionDelay = 1.0f;

// The coin packs whose crediting the open out-of-shots offer shows.
constexpr const char* kShopMessages[] = {"shop_099_msg", "shop_499_msg", "shop_999_msg", "shop_1999_msg",
                                         "shop_4999_msg"};

// Skill slot (0-2) of a tag counted from first, or 3 for any other tag.
std::size_t slotOfTag(int tag, int first) {
    // The difference is signed, so a tag below first gives a negative k and is turned away before
    // the cast could make it a huge index. With first 100, tag 102 gives slot 2, while 99 and 103
    // both give 3.
    const int k = tag - first;
    return k >= 0 && k < 3 ? static_cast<std::size_t>(k) : 3;
}

} // namespace

// Connects the dialogs' messages to the handlers here. Several messages share one handler, so
// leaving from the pause dialog and from the result dialog takes the same path through leaveLevel.
// The callbacks capture this, so the registrations must not outlive the controller.
void GameBubbleshooterLayer::observeNotifications() {
    stage::NotificationCenter& centre = stage::NotificationCenter::getInstance();
    centre.addObserver(this, "buy_xn_nnn_msg", [this](stage::Ref* sender) { redisplayMainUi(sender); });
    centre.addObserver(this, "pause_replay_msg", [this](stage::Ref* sender) { replayGameMainUi(sender); });
    centre.addObserver(this, "pause_menu_msg", [this](stage::Ref* sender) { gotoLevelScrollLayer(sender); });
    centre.addObserver(this, "result_menu_msg", [this](stage::Ref* sender) { gotoLevelScrollLayer(sender); });
    centre.addObserver(this, "result_continue_msg",
                       [this](stage::Ref* sender) { gotoLevelScrollLayer(sender); });
    centre.addObserver(this, "result_replay_msg", [this](stage::Ref* sender) { replayGameMainUi(sender); });
    centre.addObserver(this, "result_next_msg", [this](stage::Ref* sender) { goToNextLevel(sender); });
    for (const char* message : kShopMessages) {
        centre.addObserver(this, message, [this](stage::Ref*) { refreshGold(); });
    }
}

// ---------------------------------------------------------------------------------------------
// Skills

bool GameBubbleshooterLayer::canUseSkill() const {
    const Launcher& launcher = board_->launcher();
    return launcher.getCurrentShot() && board_->getIsSetUpFinished() && !launcher.getLauncherBusy() &&
           !launcher.getLauncherMoving() && !launcher.getSwapRunning() && ballNumber_ >= 1 &&
           gainGoalNum_ < goalNumber_ && !isEndLocked(phase_);
}

void GameBubbleshooterLayer::mainUseSkillCallback(stage::Widget* sender, stage::WidgetTouchEvent event) {
    const bool finished =
        event == stage::WidgetTouchEvent::Ended || event == stage::WidgetTouchEvent::Cancelled;
    const bool usable = canUseSkill();
    // A picture pressed while usable always springs back, even if the board got busy meanwhile.
    if (!usable && !finished) {
        // Began and Moved are dropped while skills are unusable, but Ended and Cancelled go on to
        // scaleAction so that the picture returns to its resting size.
        return;
    }
    scaleAction(event, sender);
    if (!usable || event != stage::WidgetTouchEvent::Ended) {
        return;
    }
    const std::size_t k = slotOfTag(sender->getTag(), kFirstSkillPictureTag);
    if (k >= 3) {
        return;
    }
    // A second press on the armed skill only plays the sound: its count was already taken when it
    // was armed, and taking it again would charge twice for one shot.
    if (mainSkillArmed_[k]) {
        playEffect("selectprop");
        return;
    }
    if (mainSkillCounts_[k] != 0) {
        playEffect("selectprop");
        // Arms slot k alone and takes one from its count before the bubble changes; a skill armed
        // earlier gets its count back in the same call.
        changeUseSkillFlag(k == 0, k == 1, k == 2);
        putBoosterOnShot(k);
        return;
    }
    // Reached only with a count of zero and the skill not armed, so the press offers a purchase
    // instead.
    addBuyUi(mainSkillIds_[k]);
}

void GameBubbleshooterLayer::putBoosterOnShot(std::size_t k) {
    Bubble* shot = board_->launcher().getCurrentShot();
    if (!shot) {
        return;
    }
    // Slots follow the order bomb, fire, rainbow used by changeUseSkillFlag; the two must stay in
    // step, or the count would come off a different skill from the one put on the shot.
    switch (k) {
    case 0:
        shot->changeToZhaDan();
        break;
    case 1:
        shot->changeToHuoQiu();
        break;
    default:
        shot->changeToCaiQiu();
        break;
    }
}

void GameBubbleshooterLayer::scaleAction(stage::WidgetTouchEvent event, stage::Widget* widget) {
    // The resting scale is the one the picture was given, so quick presses cannot shrink it for good.
    const std::size_t k = slotOfTag(widget->getTag(), kFirstSkillPictureTag);
    const float rest = k < 3 ? skillPictureScales_[k] : 1.0f;
    switch (event) {
    case stage::WidgetTouchEvent::Began:
        // Stopping the running scale first keeps a press and a quick release from pulling the
        // picture towards two sizes at once. A picture resting at 0.5 goes to 0.4 while pressed
        // and back to 0.5.
        widget->stopAllActions();
        widget->runAction(stage::ScaleTo::create(kPressTime, rest * kPressedScale));
        break;
    case stage::WidgetTouchEvent::Ended:
    case stage::WidgetTouchEvent::Cancelled:
        widget->stopAllActions();
        widget->runAction(stage::ScaleTo::create(kPressTime, rest));
        break;
    case stage::WidgetTouchEvent::Moved:
        break;
    }
}

// Swaps the armed skill in two passes: whatever was armed is refunded first, then the new choice
// is charged. With counts 1, 3, 1 and the bomb armed, choosing fire refunds to 2, 3, 1 and then
// charges to 2, 2, 1. Passing three false values disarms with a refund.
void GameBubbleshooterLayer::changeUseSkillFlag(bool bomb, bool fire, bool rainbow) {
    const std::array<bool, 3> armed{bomb, fire, rainbow};
    for (std::size_t k = 0; k < 3; ++k) {
        if (mainSkillArmed_[k]) {
            ++mainSkillCounts_[k];
        }
    }
    for (std::size_t k = 0; k < 3; ++k) {
        if (armed[k]) {
            --mainSkillCounts_[k];
        }
    }
    mainSkillArmed_ = armed;
    GlobalData& global = *GlobalData::sharedGlobalData();
    // All three counts are stored, because a swap changes two of them: the refunded skill and the
    // charged one.
    for (std::size_t k = 0; k < 3; ++k) {
        global.SetXXSkillNum(mainSkillIds_[k], mainSkillCounts_[k]);
    }
}

void GameBubbleshooterLayer::cleanUseSkillFlag() {
    // Disarms without a refund, unlike changeUseSkillFlag with three false values. Once the flags
    // are cleared the charge is final, as the next swap finds nothing armed to give back.
    mainSkillArmed_ = {false, false, false};
}

void GameBubbleshooterLayer::returnArmedSkills() {
    if (mainSkillArmed_ != std::array<bool, 3>{false, false, false}) {
        changeUseSkillFlag(false, false, false);
    }
}

// ---------------------------------------------------------------------------------------------
// The HUD's buttons and the back key

bool GameBubbleshooterLayer::isGuideShowing() const {
    // Having guide pages is not enough: the end flag, which GuidUi clears when it is built and
    // sets when it closes, tells whether the overlay is still up.
    return UiConfig::getInstance()->getHaveGuid(UserData::sharedUserData()->getCurrentLevel()) &&
           !UserData::sharedUserData()->getIsYingdaoEnd();
}

void GameBubbleshooterLayer::mainBtCallback(stage::Widget* sender, stage::WidgetTouchEvent event) {
    if (event != stage::WidgetTouchEvent::Ended || ballNumber_ < 1 || gainGoalNum_ >= goalNumber_ ||
        isEndLocked(phase_)) {
        return;
    }
    if (sender->getTag() == kPauseButtonTag) {
        if (isGuideShowing() || getPauseLayer()) {
            return;
        }
        playEffect("btn");
        openPauseDialog();
        return;
    }
    const std::size_t k = slotOfTag(sender->getTag(), kFirstSkillBuyTag);
    if (k < 3) {
        playEffect("btn");
        addBuyUi(mainSkillIds_[k]);
    }
}

void GameBubbleshooterLayer::addBuyUi(int skillId) {
    playEffect("btn");
    if (getBuyLayer()) {
        return;
    }
    GlobalData::sharedGlobalData()->setBuySkillType(skillId);
    stage::Layer* dialog = makeSkillPurchaseDialog();
    if (!dialog) {
        STAGE_LOG_WARN("level", "the skill purchase dialog could not be built");
        return;
    }
    buyLayer_.reset(dialog);
    addChild(dialog, kBuyDialogZOrder);
}

stage::Layer* GameBubbleshooterLayer::getBuyLayer() const {
    // A dialog that left without its closing message is no longer open.
    return buyLayer_ && buyLayer_->getParent() ? buyLayer_.get() : nullptr;
}

stage::Layer* GameBubbleshooterLayer::getPauseLayer() const {
    return pauseLayer_ && pauseLayer_->getParent() ? pauseLayer_.get() : nullptr;
}

void GameBubbleshooterLayer::setPauseLayer(stage::Layer* dialog) {
    pauseLayer_.reset(dialog);
}

void GameBubbleshooterLayer::openPauseDialog() {
    stage::Layer* dialog = makePauseDialog(*this);
    if (!dialog) {
        STAGE_LOG_WARN("level", "the pause dialog could not be built");
        return;
    }
    pauseLayer_.reset(dialog);
    addChild(dialog, kPauseDialogZOrder);
}

// Looks among the controller's own children and those of the running scene, so a dialog attached
// to either is found; with no running scene only the controller is searched.
bool GameBubbleshooterLayer::hasChildOrSceneChild(int tag) const {
    const stage::Scene* running = stage::Director::getInstance().getRunningScene();
    return getChildByTag(tag) || (running && running->getChildByTag(tag));
}

void GameBubbleshooterLayer::keyBackClicked() {
    if (hasChildOrSceneChild(kResultDialogTag) || getChildByTag(kOutOfShotsOfferTag) || isGuideShowing() ||
        isEndLocked(phase_) || getPauseLayer()) {
        return;
    }
    // One press, one thing: the press that closes the purchase dialog does not pause as well.
    if (stage::Layer* buy = getBuyLayer()) {
        buy->removeFromParent();
        buyLayer_ = nullptr;
        return;
    }
    openPauseDialog();
}

void GameBubbleshooterLayer::redisplayMainUi(stage::Ref*) {
    buyLayer_ = nullptr;
    refreshShow();
}

// ---------------------------------------------------------------------------------------------
// Out of shots

void GameBubbleshooterLayer::setAddBubblePannelVisible(bool show) {
    // A level whose goal is met is never offered shots (a failed coins video asks at any time).
    const bool goalMet = phase_ == LevelPhase::Completing ||
                         (phase_ == LevelPhase::WaitingForFlights && signGainGoal_ >= goalNumber_);
    if (goalMet || getChildByTag(kResultDialogTag) || getChildByTag(kOutOfShotsOfferTag)) {
        return;
    }
    stage::UserDefault& settings = stage::UserDefault::getInstance();
    const int offersMade = settings.getIntegerForKey(kOffersMadeKey, 0);
    if (offersMade != 0) {
        // One offer per attempt: the second time the level ends.
        if (show) {
            openResultDialog();
        }
        return;
    }
    if (!show) {
        return;
    }
    settings.setIntegerForKey(kOffersMadeKey, offersMade + 1);
    existsFreeGetBubbles_ = true;
    enterPhase(LevelPhase::Offering);

    const double r = uniformRandomDouble(DrawSite::OutOfShotsPrompt);
    const int percent = static_cast<int>(r * 100.0);
    const bool videoReady = OpJni::callIsVideoReady();
    const bool askToRate = !settings.getBoolForKey(kRatedKey, false) &&
                           UserData::sharedUserData()->getCurrentLevel() >= kFirstRatingLevel;
    const bool ratingPrompt = askToRate && (!videoReady || percent >= kRatingPromptPercent);
    if (ratingPrompt) {
        openEndDialog(makeRatingPrompt(), "rating prompt");
    } else {
        openEndDialog(makeOutOfShotsOffer(), "out-of-shots offer");
    }
}

void GameBubbleshooterLayer::openEndDialog(stage::Layer* dialog, const char* what) {
    if (!dialog) {
        // Without its offer the attempt would hang; it ends as if the offer were declined.
        STAGE_LOG_WARN("level", "the %s could not be built; the result dialog opens instead", what);
        openResultDialog();
        return;
    }
    // Both kinds of offer share this tag, so the checks and the removal elsewhere need not know
    // which one is open.
    addChild(dialog, kEndDialogZOrder, kOutOfShotsOfferTag);
}

void GameBubbleshooterLayer::openResultDialog() {
    if (hasChildOrSceneChild(kResultDialogTag)) {
        return;
    }
    enterPhase(LevelPhase::Over);
    stage::Layer* dialog = makeResultDialog();
    if (!dialog) {
        // Its layout has said what is wrong. The attempt is stored already; without a way out the
        // player would be left on the finished board.
        STAGE_LOG_WARN("level", "the result dialog could not be built; back to the level map");
        leaveLevel(LevelExitWay::ToMap);
        return;
    }
    addChild(dialog, kEndDialogZOrder, kResultDialogTag);
}

void GameBubbleshooterLayer::toWinlayer() {
    openResultDialog();
}

void GameBubbleshooterLayer::refreshGold() {
    refreshOutOfShotsOffer(getChildByTag(kOutOfShotsOfferTag));
}

// ---------------------------------------------------------------------------------------------
// Extra shots

void GameBubbleshooterLayer::add3Bubble(bool free) {
    if (!free) {
        // Only the paid way touches the gold; both ways then grant the shots through add3Bubble1.
        GlobalData& global = *GlobalData::sharedGlobalData();
        global.SetUserGold(global.GetUserGold() - kExtraShotsPrice);
    }
    add3Bubble1();
}

void GameBubbleshooterLayer::add3Bubble1() {
    ballNumber_ += UiConfig::getInstance()->getExtraBubbleNumber();
    reduceBubble(0);
    // The launcher may still hold a bubble (or two, when shots are granted twice): it is loaded
    // anew rather than on top of them, which would leave them behind on the board.
    board_->launcher().reloadReadyBubbles();
    if (phase_ == LevelPhase::Offering) {
        enterPhase(LevelPhase::Playing);
    }
}

void GameBubbleshooterLayer::GameResurrection(stage::Ref*) {
    if (getChildByTag(kOutOfShotsOfferTag)) {
        removeChildByTag(kOutOfShotsOfferTag, true);
    }
    // An attempt that is over has nothing to resurrect (a goal met without a star reads as lost to
    // the rating prompt): shots on its cleared board would leave the player no way out.
    if (phase_ == LevelPhase::Over) {
        openResultDialog();
        return;
    }
    playEffect("buy");
    add3Bubble1();
}

void GameBubbleshooterLayer::lateGameResurrection() {
    scheduleOnce([this](float) { GameResurrection(nullptr); }, "lateGameResurrection", kResurrectionDelay);
}

// ---------------------------------------------------------------------------------------------
// Ways out

void GameBubbleshooterLayer::gotoLevelScrollLayer(stage::Ref*) {
    leaveLevel(LevelExitWay::ToMap);
}

void GameBubbleshooterLayer::replayGameMainUi(stage::Ref*) {
    leaveLevel(LevelExitWay::Replay);
}

void GameBubbleshooterLayer::goToNextLevel(stage::Ref*) {
    leaveLevel(LevelExitWay::NextLevel);
}

void GameBubbleshooterLayer::leaveLevel(LevelExitWay way) {
    // A skill is spent by the shot that carries it; one armed on a shot never fired is the player's.
    returnArmedSkills();
    UserData& profile = *UserData::sharedUserData();
    UiConfig& config = *UiConfig::getInstance();
    const LevelExitPlan plan =
        planLevelExit(way, profile.getCurrentLevel(), config.getMaxConfigLevel(), config.getLevelCount());
    profile.setCurrentLevel(plan.level);
    GlobalData& global = *GlobalData::sharedGlobalData();
    if (plan.giftShow) {
        global.setGiftShow(*plan.giftShow);
    }
    if (plan.giftOrGame) {
        global.setGiftOrGame(*plan.giftOrGame);
    }
    stage::Scene* next =
        plan.scene == LevelExitScene::LevelMap ? makeMenuScene(kFirstScreenLevelMap) : makeLoadingScene();
    if (!next) {
        STAGE_LOG_WARN("level", "the %s could not be built; the level goes on",
                       plan.scene == LevelExitScene::LevelMap ? "level map" : "loading scene");
        return;
    }
    stage::Director::getInstance().replaceScene(next);
}
