/*
 * Builds the start screen from its layout, with a background stretched behind it and, when the
 * host has one, a promotional icon placed relative to the like button. Button releases arrive in
 * onButtonReleased by tag: the switches flip settings in SoundControl, like and share call the
 * host, and play goes to the delegate. The settings are the source for the check boxes, which
 * showSwitches redraws from them. onEnter and onExit bracket the time in which the screen observes
 * the free-coins message.
 */
#include "ui/Welcome.h"

#include "bridge/Analytics.h"
#include "bridge/OpJni.h"
#include "data/SoundControl.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Menu.h"
#include "stage/NotificationCenter.h"
#include "stage/Sprite.h"
#include "stage/ui/CheckBox.h"
#include "stage/ui/TouchGroup.h"
#include "ui/UiDelegate.h"

namespace {

const char* const kLayoutFile = "UI/Main_UI.ExportJson";
const char* const kBackground = "UI/UI/bg/bg_main.jpg";
const char* const kAnalyticsPage = "03";
const char* const kFreeCoinsClosed = "free_coins_close_msg";
constexpr float kRewardCheckDelay = 1.0f;
constexpr float kIconX = 0.75f;       // of the visible width
constexpr float kIconGap = 10.0f;     // between the like button and the icon's reference line
constexpr float kIconLift = 1.5f;     // icon sizes above that line
constexpr int kBackgroundZOrder = -1; // under the layout

DialogDef welcomeDef() {
    DialogDef def;
    def.layoutFile = kLayoutFile;
    def.pressTime = kOfferPressTime;
    def.backdrop = false;
    def.openingSound = false;
    def.untouchableUntilOpened = false;
    def.closingAction.clear(); // the screen gives way at once
    return def;
}

SoundControl& sound() {
    return *SoundControl::sharedSoundControl();
}

} // namespace

Welcome* Welcome::create() {
    return stage::createAutoreleased<Welcome>();
}

bool Welcome::init() {
    Analytics::startLevel(kAnalyticsPage);
    OpJni::hiddenBanner();
    if (!initDialog(welcomeDef())) {
        return false;
    }
    addBackground();
    bindButton("btn_play", kWelcomePlayTag);
    bindButton("btn_like", kWelcomeLikeTag);
    bindButton("btn_share", kWelcomeShareTag);
    // The boxes are crossed over: "CheckBox_sound" is the music switch, "CheckBox_music" the
    // sound-effects switch.
    bindSwitch(musicBox_, "CheckBox_sound", kWelcomeMusicBoxTag);
    bindSwitch(effectsBox_, "CheckBox_music", kWelcomeEffectsBoxTag);
    // Has to follow both bindSwitch calls, since the box pointers are null until then and would be
    // skipped.
    showSwitches();
    showIcon();
    finishSetUp();
    return true;
}

// Stretches the picture to fill the visible area, each axis on its own, so proportions may change:
// a 640 by 960 picture on a 720 by 1280 view is scaled by 1.125 across and about 1.33 up.
void Welcome::addBackground() {
    stage::Sprite* background = stage::Sprite::create(kBackground);
    if (!background) {
        return; // the texture cache has said which file is missing
    }
    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    const stage::Size picture = background->getContentSize();
    background->setPosition(visible.width / 2, visible.height / 2);
    // Guards the divisions; a picture with an empty side is added unscaled.
    if (picture.width > 0 && picture.height > 0) {
        background->setScaleX(visible.width / picture.width);
        background->setScaleY(visible.height / picture.height);
    }
    addChild(background, kBackgroundZOrder);
}

// box refers to the member itself, so the result is stored there. It becomes null when the widget
// is absent or of another kind, and showSwitches then skips it.
void Welcome::bindSwitch(stage::CheckBox*& box, const char* name, int tag) {
    stage::Widget* button = bindButton(name, tag);
    box = dynamic_cast<stage::CheckBox*>(button);
    if (button && !box) {
        STAGE_LOG_WARN("ui", "%s: %s is not a check box; it shows no switch", kLayoutFile, name);
        return;
    }
    if (box) {
        // A click flips the box by itself, even while the screen is busy: show the switch again.
        box->setSelectionCallback([this](stage::CheckBox*, bool) { showSwitches(); });
    }
}

void Welcome::showSwitches() {
    // A box is selected (crossed out) while its switch is off.
    if (musicBox_) {
        musicBox_->setSelected(!sound().GetIsSoundOn());
    }
    if (effectsBox_) {
        effectsBox_->setSelected(!sound().GetIsMusicOn());
    }
}

// Places the icon above the like button. Example with a 720 by 1280 view, a design width of 720,
// and a button 100 high whose anchor is at y 200: size is 100, fraction 0.078125, and top 1 -
// 310/1280 - 0.1171875 = 0.640625. The clear item then sits at x 540, y 360.
void Welcome::showIcon() {
    if (!OpJni::hasIcon()) {
        return;
    }
    const stage::Widget* like = widget("btn_like");
    if (!like) {
        STAGE_LOG_WARN("ui", "%s: no widget btn_like to place the promotional icon by", kLayoutFile);
        return;
    }
    const stage::Director& director = stage::Director::getInstance();
    const stage::Size visible = director.getVisibleSize();
    // Scales the button's height from design width to visible width, so the icon keeps pace with
    // the layout.
    const float size =
        like->getContentSize().height * visible.width / director.getDesignResolutionSize().width;
    const float likeY = like->convertToWorldSpace(like->getAnchorPointInPoints()).y;
    const float fraction = size / visible.height;
    const float top = 1.0f - (likeY + size + kIconGap) / visible.height - kIconLift * fraction;
    OpJni::showIcon(fraction, fraction, kIconX, top);

    // The host draws the icon (x, top measured from the top-left corner); a clear item over it
    // hears the taps that reach the game.
    stage::MenuItem* item = stage::MenuItem::create([](stage::Node*) { OpJni::iconClick(); });
    item->setTag(kWelcomeIconTag);
    item->setContentSize({size, size});
    item->setAnchorPoint({0, 0});
    // Converts back to a bottom-left origin: top runs downwards from the upper edge, so taking
    // away top and the icon's own height leaves its lower edge. This must stay in step with the
    // values given to showIcon, or taps miss the drawn icon.
    item->setPosition(kIconX * visible.width, (1.0f - top - fraction) * visible.height);
    stage::Menu* menu = stage::Menu::createWithItem(item);
    menu->setTouchPriority(def().touchPriority);
    addChild(menu, 1);
}

void Welcome::onEnter() {
    DialogLayer::onEnter();
    // Makes the screen usable again once the free-coins dialog has gone.
    stage::NotificationCenter::getInstance().addObserver(this, kFreeCoinsClosed,
                                                         [this](stage::Ref*) { setBusy(false); });
    setButtonsTouchable(true);
    scheduleOnce([](float) { OpJni::callStartRewardAwaken(); }, "welcome.rewardCheck", kRewardCheckDelay);
}

void Welcome::onExit() {
    Analytics::finishLevel(kAnalyticsPage);
    DialogLayer::onExit(); // stops observing
}

// Each branch except play clears the busy flag when done, because the screen stays up and must
// accept the next press.
void Welcome::onButtonReleased(stage::Widget*, int tag) {
    switch (tag) {
    case kWelcomeMusicBoxTag:
        // Despite its name, this accessor pair holds the background-music switch; the pair named
        // after music holds the effects switch.
        sound().SetIsSoundOn(!sound().GetIsSoundOn());
        setBusy(false);
        break;
    case kWelcomeEffectsBoxTag:
        sound().SetIsMusicOn(!sound().GetIsMusicOn());
        setBusy(false);
        break;
    case kWelcomeLikeTag:
        OpJni::callToMarket();
        setBusy(false);
        break;
    case kWelcomeShareTag:
        OpJni::callShare();
        setBusy(false);
        break;
    case kWelcomePlayTag:
        // The delegate decides what becomes of the screen. Either path may release it, so no
        // member is touched afterwards.
        if (delegate_) {
            delegate_->removeThisNode(kWelcomePlayTag, this);
        } else {
            removeFromParent();
        }
        break;
    default:
        break;
    }
}
