/*
 * Shows how a level attempt ended and passes the player's choice on. init() picks the won or lost
 * layout, silences the music and builds the callbacks; entering reports the outcome. A win then
 * runs a chain: the "star" action is given enterCallback_, which plays "on" with ADEnterCallback_,
 * which schedules the interstitial, while separate timers light the stars. A released button
 * records its tag and closes the dialog, and the closing callback turns that tag into a
 * notification. The music setting saved in init() is put back on a button event and again in
 * onExit().
 */
#include "ui/GameBubbleResult.h"

#include "bridge/Analytics.h"
#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "data/SoundControl.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/Sprite.h"
#include "stage/armature/Armature.h"
#include "stage/armature/ArmatureAnimation.h"
#include "stage/armature/ArmatureDataManager.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/LayoutActionManager.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kStarArmatureFile = "UI/GoalPic/win_star/win_star.ExportJson";
constexpr const char* kWonLayout = "UI/Win_UI.ExportJson";
constexpr const char* kLostLayout = "UI/Lose_UI.ExportJson";
constexpr int kMenuTag = 20001;
constexpr int kRestartTag = 20002;
constexpr int kContinueTag = 20003;
constexpr int kStarLightZOrder = 200;
constexpr float kInterstitialDelay = 0.1f;

// Star k (1-based) lights up k * 0.5 - 0.3 seconds after the dialog has entered.
float starRevealDelay(int k) {
    // Gives 0.2, 0.7 and 1.2 seconds for stars 1, 2 and 3; k = 0 would give a negative delay.
    return static_cast<float>(k) * 0.5f - 0.3f;
}

} // namespace

float GameBubbleResult::panelShift_ = 0.0f;

GameBubbleResult* GameBubbleResult::create() {
    return stage::createAutoreleased<GameBubbleResult>();
}

bool GameBubbleResult::init() {
    // The outcome is read once and kept: the layout, its widgets and the later reports follow
    // won_, so a change of the global flag while the dialog is open cannot mix the two outcomes.
    won_ = GlobalData::sharedGlobalData()->getGameWin();
    if (won_ && !stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kStarArmatureFile)) {
        // The manager has said what is wrong; the stars still show, without their burst of light.
    }
    DialogDef def;
    def.layoutFile = won_ ? kWonLayout : kLostLayout;
    def.openingSound = false; // "target" comes once the music is off
    def.untouchableUntilOpened = false;
    def.scaleBackOnRelease = false;
    SoundControl* sound = SoundControl::sharedSoundControl();
    // Read before the music is switched off below; read afterwards it would be false and the
    // player's setting would be lost.
    savedMusicOn_ = sound->GetIsSoundOn();
    if (!initDialog(def)) {
        return false;
    }
    // Only a dialog that will show silences the music: one that failed would leave it off.
    sound->SetIsSoundOn(false);
    sound->playEffect("target");

    menuButton_ = bindButton("btn_menu", kMenuTag);
    if (won_) {
        continueButton_ = bindButton("btn_continue", kContinueTag);
        restartButton_ = widget("btn_restart");
        if (restartButton_) {
            restartButton_->setTag(kRestartTag);
            restartButton_->setVisible(false);
        }
        // For k = 0 the names are win_1star, the star that refreshShow() shows or hides, and
        // win_1star_2, the anchor from which revealStar() takes the light's position.
        for (int k = 0; k < 3; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "win_%dstar", k + 1);
            stars_[k] = widget(name);
            std::snprintf(name, sizeof name, "win_%dstar_2", k + 1);
            starAnchors_[k] = widget(name);
        }
    } else {
        restartButton_ = bindButton("btn_restart", kRestartTag);
    }
    scoreLabel_ = widget("AtlasLabel_score");
    // Needs the buttons bound above, since the one that fits the outcome is passed in.
    panelShift_ = won_ ? placeAroundNativeAd("win_panel", "Panel_btn_continue", continueButton_)
                       : placeAroundNativeAd("lose_panel", "Panel_btn_restart", restartButton_);

    // pressedTag_ is read when this runs, not when it is built, so it holds the button just
    // released. A tag other than menu or restart, such as 20003, posts the message for the next
    // level.
    resultOverCallBack_ = [this] {
        OpJni::hiddenNativeAd();
        const char* message = pressedTag_ == kMenuTag      ? "result_menu_msg"
                              : pressedTag_ == kRestartTag ? "result_replay_msg"
                                                           : "result_next_msg";
        stage::NotificationCenter::getInstance().postNotification(message);
    };
    ADEnterCallback_ = [this] {
        scheduleOnce([](float) { OpJni::mustbeShowInterstitial(); }, "result.interstitial",
                     kInterstitialDelay);
    };
    enterCallback_ = [this] {
        const std::string file = stage::LayoutActionManager::fileKey(kWonLayout);
        if (!stage::LayoutActionManager::getInstance().playAction(file, "on", ADEnterCallback_)) {
            // The manager has said which action is missing.
        }
    };
    finishSetUp();
    return true;
}

void GameBubbleResult::refreshShow() {
    const GainedScoreAndStars gained = GlobalData::sharedGlobalData()->getCurrentGainScoreandStar();
    if (won_) {
        for (int k = 0; k < 3; ++k) {
            if (stars_[k]) {
                // With 2 stars, k = 0 and 1 pass the test and k = 2 does not, so the third star is
                // hidden.
                stars_[k]->setVisible(gained.stars > k);
            }
        }
    }
    if (auto* label = dynamic_cast<stage::AtlasLabel*>(scoreLabel_)) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", gained.score);
        label->setString(text);
    }
}

void GameBubbleResult::onEnter() {
    DialogLayer::onEnter();
    const int level = UserData::sharedUserData()->getCurrentLevel();
    const std::string name = std::to_string(level);
    if (won_) {
        Analytics::finishLevel(name);
        OpJni::onEvent("win_level", "level_id", level);
    } else {
        Analytics::failLevel(name);
        OpJni::onEvent("fail_level", "level_id", level);
    }
    GlobalData* state = GlobalData::sharedGlobalData();
    state->setGameResut(state->getGameResut() + 1);
    // One line a machine can read: unattended runs check the profile against what the player saw.
    const GainedScoreAndStars gained = state->getCurrentGainScoreandStar();
    STAGE_LOG_INFO("level", "result shown: level=%d won=%d score=%d stars=%d unlocked=%d", level,
                   won_ ? 1 : 0, gained.score, gained.stars, UserData::sharedUserData()->GetUnlockLevel());
}

void GameBubbleResult::onEnterTransitionDidFinish() {
    DialogLayer::onEnterTransitionDidFinish(); // "Add"
    SoundControl* sound = SoundControl::sharedSoundControl();
    if (!won_) {
        sound->playEffect("lose");
        return;
    }
    const std::string file = stage::LayoutActionManager::fileKey(kWonLayout);
    if (!stage::LayoutActionManager::getInstance().playAction(file, "star", enterCallback_)) {
        // The manager has said which action is missing; the stars are revealed all the same.
    }
    sound->playEffect("win");
    const int stars = GlobalData::sharedGlobalData()->getCurrentGainScoreandStar().stars;
    // Stops at 3 whatever the star count, which keeps starAnchors_[k - 1] within its three
    // entries. Each star has its own timer key, so the waits stay separate.
    for (int k = 1; k <= stars && k <= 3; ++k) {
        scheduleOnce([this, k](float) { revealStar(k); }, "result.star" + std::to_string(k),
                     starRevealDelay(k));
    }
}

void GameBubbleResult::revealStar(int k) {
    char effect[8];
    std::snprintf(effect, sizeof effect, "star%d", k);
    SoundControl::sharedSoundControl()->playEffect(effect);
    const stage::Widget* panel = widget("win_panel");
    const stage::Widget* row = widget("Panel_star");
    const stage::Widget* anchor = starAnchors_[k - 1];
    // The sound has already played, so a missing widget costs the star its light but not its
    // effect.
    if (!panel || !row || !anchor) {
        STAGE_LOG_WARN("ui", "%s: no win_panel, Panel_star or star anchor %d; star %d has no light",
                       kWonLayout, k, k);
        return;
    }
    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    const float c = panelScreenY(*panel);
    stage::Sprite* holder = stage::Sprite::create();
    // The holder is a child of the dialog, not of the panel, so its position is built up from the
    // panel's place on screen. With c = 500, an anchor at 20, a row at 150 and a shift of 30, the
    // light's y is 640.
    holder->setPosition(visible.width / 2 + anchor->getPositionX() * panel->getScaleX(),
                        c + anchor->getPositionY() + row->getPositionY() - panelShift_);
    if (stage::Armature* light = stage::Armature::create("win_star")) {
        light->getAnimation()->play("star_Light");
        holder->addChild(light);
    }
    addChild(holder, kStarLightZOrder);
}

void GameBubbleResult::onButtonEvent(stage::Widget*, stage::WidgetTouchEvent) {
    // Runs for whichever event arrives, without looking at the button. Repeating it sets the same
    // value, as savedMusicOn_ does not change after init().
    SoundControl::sharedSoundControl()->SetIsSoundOn(savedMusicOn_);
}

void GameBubbleResult::onButtonReleased(stage::Widget*, int tag) {
    // Must come before close(), because the closing callback chooses its message from it.
    pressedTag_ = tag;
    close(resultOverCallBack_);
}

void GameBubbleResult::onExit() {
    // A dialog that leaves with its scene must not keep the player's music switched off.
    SoundControl::sharedSoundControl()->SetIsSoundOn(savedMusicOn_);
    resultOverCallBack_ = nullptr;
    enterCallback_ = nullptr;
    ADEnterCallback_ = nullptr;
    DialogLayer::onExit();
}
