/*
 * Builds the pause dialog from its layout and makes its two sliders work as on/off switches for
 * the settings in SoundControl. Slider events reach onSlider, which snaps the knob and saves a
 * setting that changed. Button releases reach onButtonReleased: resume closes the dialog with the
 * closure stored by init, while menu and replay post a message and remove the dialog directly.
 */
#include "ui/PauseBubbleGame.h"

#include "bridge/OpJni.h"
#include "data/SoundControl.h"
#include "level/GameBubbleshooterLayer.h"
#include "profile/UserData.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/RefPtr.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/CheckBox.h"
#include "stage/ui/Slider.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kLayout = "UI/Paused_UI.ExportJson";
constexpr int kLayoutZOrder = 21;
constexpr int kMenuTag = 2021;
constexpr int kRestartTag = 2022;
constexpr int kResumeTag = 2023;
constexpr int kMusicSliderTag = 2024;
constexpr int kSoundSliderTag = 2025;
constexpr int kSoundBoxTag = 19998;
constexpr int kMusicBoxTag = 19997;
constexpr float kInterstitialDelay = 0.5f;

int switchPercent(bool on) {
    return on ? PauseBubbleGame::kSwitchOnPercent : PauseBubbleGame::kSwitchOffPercent;
}

// The widget named name of kind T; otherwise null, and name is added to missing.
template <class T> T* required(stage::Widget* widget, const char* name, std::string& missing) {
    // A null widget casts to null too, so an absent widget and one of the wrong kind are reported
    // alike.
    auto* typed = dynamic_cast<T*>(widget);
    if (!typed) {
        // Names are joined with commas: after "Slider_music", a failed "CheckBox_sound" makes
        // "Slider_music, CheckBox_sound".
        missing += missing.empty() ? name : std::string(", ") + name;
    }
    return typed;
}

} // namespace

PauseBubbleGame* PauseBubbleGame::create() {
    return stage::createAutoreleased<PauseBubbleGame>();
}

bool PauseBubbleGame::init() {
    DialogDef def;
    def.layoutFile = kLayout;
    def.layoutZOrder = kLayoutZOrder;
    if (!initDialog(def)) {
        return false;
    }
    std::string missing;
    musicSlider_ = required<stage::Slider>(widget("Slider_music"), "Slider_music", missing);
    soundSlider_ = required<stage::Slider>(widget("Slider_sound"), "Slider_sound", missing);
    soundBox_ = required<stage::CheckBox>(widget("CheckBox_sound"), "CheckBox_sound", missing);
    musicBox_ = required<stage::CheckBox>(widget("CheckBox_music"), "CheckBox_music", missing);
    // All four lookups run first, so one warning names every missing widget. The code below and
    // onSlider use these pointers without null checks.
    if (!missing.empty()) {
        STAGE_LOG_WARN("ui", "%s: no slider or check box %s; the pause dialog cannot be built", kLayout,
                       missing.c_str());
        return false;
    }
    menuButton_ = bindButton("btn_menu", kMenuTag);
    restartButton_ = bindButton("btn_restart", kRestartTag);
    resumeButton_ = bindButton("btn_resume", kResumeTag);
    for (stage::Slider* slider : {musicSlider_, soundSlider_}) {
        slider->setTag(slider == musicSlider_ ? kMusicSliderTag : kSoundSliderTag);
        slider->setTouchEnabled(true);
        slider->setPercentCallback([this](stage::Slider* sender, int) { onSlider(sender, true); });
        // Touch events carry a plain Widget, so the closure captures the slider itself. They only
        // snap the knob back; saving is left to the percent callback.
        slider->setTouchEventCallback(
            [this, slider](stage::Widget*, stage::WidgetTouchEvent) { onSlider(slider, false); });
    }
    (void)placeAroundNativeAd("paused_panel", "Panel_btn_menu", menuButton_);
    OpJni::onEvent("into_pause", "into_pause", 1);

    SoundControl* sound = SoundControl::sharedSoundControl();
    // The accessors are crossed against the widget names: Slider_music shows GetIsSoundOn and
    // Slider_sound shows GetIsMusicOn. onSlider uses the same pairing, so change both together. If
    // setting the percent triggers the callback, the value already matches and nothing is saved.
    musicSlider_->setPercent(switchPercent(sound->GetIsSoundOn()));
    soundSlider_->setPercent(switchPercent(sound->GetIsMusicOn()));
    UserData* profile = UserData::sharedUserData();
    soundBox_->setTag(kSoundBoxTag);
    // A selected box means its switch is off, hence the negation.
    soundBox_->setSelected(!profile->GetIsMusicOn());
    musicBox_->setTag(kMusicBoxTag);
    musicBox_->setSelected(!profile->GetIsSoundOn());
    // The level label is optional, unlike the sliders: without it the dialog still opens.
    if (auto* label = dynamic_cast<stage::AtlasLabel*>(widget("AtlasLabel_level"))) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", profile->getCurrentLevel());
        label->setString(text);
    }

    // Only stored here; resume hands it to close. It reads gameLayer_ when it runs, so
    // setGameLayer may be called after create.
    pauseOverCallBack_ = [this] {
        stage::NotificationCenter::getInstance().postNotification("pause_continue_msg");
        pressedTag_ = kResumeTag;
        if (gameLayer_) {
            gameLayer_->setPauseLayer(nullptr);
        }
    };
    finishSetUp();
    return true;
}

void PauseBubbleGame::onOpened() {
    DialogLayer::onOpened();
    scheduleOnce([](float) { OpJni::mustbeShowInterstitial(); }, "pause.interstitial", kInterstitialDelay);
}

// Turns any slider position into one of two: 50 or less becomes 15 (off), 51 or more becomes 85
// (on). With percentChanged false it stops after moving the knob.
void PauseBubbleGame::onSlider(stage::Slider* slider, bool percentChanged) {
    const int snapped = slider->getPercent() <= 50 ? kSwitchOffPercent : kSwitchOnPercent;
    slider->setPercent(snapped);
    if (!percentChanged) {
        return;
    }
    const bool on = snapped == kSwitchOnPercent;
    SoundControl* sound = SoundControl::sharedSoundControl();
    bool changed = false;
    // Comparing with the stored setting means repeated callbacks on the same side of the middle
    // neither save again nor repeat the click sound.
    if (slider == musicSlider_ && sound->GetIsSoundOn() != on) {
        sound->SetIsSoundOn(on);
        musicBox_->setSelected(!on);
        changed = true;
    } else if (slider == soundSlider_ && sound->GetIsMusicOn() != on) {
        sound->SetIsMusicOn(on);
        soundBox_->setSelected(!on);
        changed = true;
    }
    if (changed) {
        sound->playEffect("btn"); // silent when the effects were just switched off
    }
}

void PauseBubbleGame::onButtonReleased(stage::Widget*, int tag) {
    pressedTag_ = tag;
    OpJni::hiddenNativeAd();
    if (tag == kResumeTag) {
        close(pauseOverCallBack_);
        return;
    }
    // The level answers these by replacing the scene; the dialog goes at once.
    stage::RefPtr<PauseBubbleGame> keep(this);
    // keep holds a reference across the post, so the dialog is still alive for removeFromParent
    // even if an observer has already dropped it.
    stage::NotificationCenter::getInstance().postNotification(tag == kMenuTag ? "pause_menu_msg"
                                                                              : "pause_replay_msg");
    removeFromParent();
}

void PauseBubbleGame::onExit() {
    pauseOverCallBack_ = nullptr;
    DialogLayer::onExit();
}
