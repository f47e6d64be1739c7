/*
 * Builds a dialog from its DialogDef and carries it from opening to removal. A subclass calls
 * initDialog first, then bindButton for its buttons, then finishSetUp; once the dialog has
 * entered, the opening action plays and onOpened makes the buttons touchable. Touches on bound
 * buttons go through handleTouch, which scales the button and passes an accepted release to
 * onButtonReleased. With busy gating on, that release blocks further button events until the
 * subclass clears the flag.
 */
#include "ui/DialogLayer.h"

#include "bridge/OpJni.h"
#include "data/SoundControl.h"
#include "stage/ColorLayer.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/ScaleActions.h"
#include "stage/ui/LayoutActionManager.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/TouchGroup.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kBackdropOpacity = 200;
constexpr int kPressActionTag = 0x5CA1E;
const ButtonLook kPlainLook{};

void scaleButton(stage::Widget* button, float duration, float scale) {
    // A quick tap releases the button while its press scaling may still run; stopping that first
    // keeps two actions from driving one scale.
    button->stopActionByTag(kPressActionTag);
    stage::Action* action = stage::ScaleTo::create(duration, scale);
    action->setTag(kPressActionTag);
    button->runAction(action);
}

} // namespace

DialogLayer::~DialogLayer() {
    stage::NotificationCenter::getInstance().removeAllObservers(this);
}

bool DialogLayer::initDialog(const DialogDef& def) {
    if (!Layer::init()) {
        return false;
    }
    // Copied because callers pass temporaries, as freeCoinsDef() does, while touches and closing
    // read the definition much later.
    def_ = def;
    if (def_.backdrop) {
        backdrop_ = stage::ColorLayer::create(stage::Color4B{0, 0, 0, kBackdropOpacity});
        addChild(backdrop_);
    }
    if (def_.openingSound) {
        SoundControl::sharedSoundControl()->playEffect("target");
    }
    stage::Widget* layout = stage::LayoutReader::getInstance().widgetFromFile(def_.layoutFile);
    if (!layout) {
        return false;
    }
    group_ = stage::TouchGroup::create();
    group_->setTouchPriority(def_.touchPriority);
    group_->addWidget(layout);
    // Layouts are drawn for the design resolution: wider and taller screens show them in the
    // middle, every dialog alike (on the bottom edge of a tall phone one hung low over the launcher).
    const stage::Director& director = stage::Director::getInstance();
    const stage::Size visible = director.getVisibleSize();
    const stage::Size design = director.getDesignResolutionSize();
    // For a 640 x 960 design on a 640 x 1136 screen the group goes to (0, 88). Only x is held at
    // zero or above: on a screen shorter than the design y turns negative, which keeps the layout
    // centred and cuts both ends alike.
    group_->setPositionX(std::max(0.0f, (visible.width - design.width) / 2));
    group_->setPositionY((visible.height - design.height) / 2);
    addChild(group_, def_.layoutZOrder);
    setTouchEnabled(true);
    return true;
}

stage::Widget* DialogLayer::widget(const char* name) const {
    return group_ ? group_->findWidgetByName(name) : nullptr;
}

stage::Widget* DialogLayer::bindButton(const char* name, int tag, ButtonLook look) {
    stage::Widget* button = widget(name);
    if (!button) {
        STAGE_LOG_WARN("ui", "%s: no widget %s; its button does nothing", def_.layoutFile.c_str(), name);
        return nullptr;
    }
    button->setTag(tag);
    button->setTouchEnabled(true);
    button->setTouchEventCallback(
        [this](stage::Widget* sender, stage::WidgetTouchEvent event) { handleTouch(sender, event); });
    buttons_.push_back({button, look});
    return button;
}

void DialogLayer::finishSetUp() {
    // Call this after the last bindButton(): binding turns touch on, and setButtonsTouchable()
    // reaches only buttons already in the list.
    refreshShow();
    if (def_.untouchableUntilOpened) {
        setButtonsTouchable(false);
    }
}

void DialogLayer::setButtonsTouchable(bool touchable) {
    for (const BoundButton& button : buttons_) {
        button.widget->setTouchEnabled(touchable);
    }
}

const ButtonLook& DialogLayer::lookOf(const stage::Widget* button) const {
    for (const BoundButton& bound : buttons_) {
        if (bound.widget == button) {
            return bound.look;
        }
    }
    // The result is a reference, so the fallback has to be a constant that outlives the call.
    return kPlainLook;
}

void DialogLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // A dialog that enters again after it has opened skips the action but still runs onOpened(),
    // so an override must bear repeated calls.
    if (opened_ || def_.openingAction.empty()) {
        opened_ = true;
        onOpened();
        return;
    }
    const std::string file = stage::LayoutActionManager::fileKey(def_.layoutFile);
    const bool playing =
        stage::LayoutActionManager::getInstance().playAction(file, def_.openingAction, [this] {
            opened_ = true;
            onOpened();
        });
    if (!playing) {
        // The manager has said which action is missing; the dialog still opens.
        opened_ = true;
        onOpened();
    }
}

void DialogLayer::onOpened() {
    setButtonsTouchable(true);
}

void DialogLayer::onExit() {
    stage::NotificationCenter::getInstance().removeAllObservers(this);
    Layer::onExit();
}

void DialogLayer::registerWithTouchDispatcher() {
    // One step after the widgets: a finger no widget takes stops here.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, def_.touchPriority + 1,
                                                                           true);
}

bool DialogLayer::onTouchBegan(stage::Touch*) {
    // Claiming the finger is what makes the dialog modal; while hidden it declines, and the touch
    // goes on to handlers further down.
    return isVisible();
}

void DialogLayer::handleTouch(stage::Widget* button, stage::WidgetTouchEvent event) {
    if (def_.busyGating && busy_) {
        return;
    }
    onButtonEvent(button, event);
    const ButtonLook& look = lookOf(button);
    switch (event) {
    case stage::WidgetTouchEvent::Began:
        scaleButton(button, def_.pressTime, look.pressedScale);
        break;
    case stage::WidgetTouchEvent::Moved:
        break;
    case stage::WidgetTouchEvent::Cancelled:
        scaleButton(button, def_.pressTime, look.scale);
        break;
    case stage::WidgetTouchEvent::Ended:
        if (!def_.releaseSound.empty()) {
            SoundControl::sharedSoundControl()->playEffect(def_.releaseSound);
        }
        // Set before onButtonReleased(), so that a handler can clear it again for a choice that
        // keeps the dialog open, as the free-coins dialog does for its video. Set afterwards, it
        // would undo that.
        busy_ = true;
        if (def_.scaleBackOnRelease) {
            scaleButton(button, def_.pressTime, look.scale);
        }
        onButtonReleased(button, button->getTag());
        break;
    }
}

void DialogLayer::close(std::function<void()> then) {
    // A repeated close() is dropped together with its callback; only the first caller's then runs.
    if (closing_) {
        return;
    }
    closing_ = true;
    auto finish = [this, then = std::move(then)] {
        // Runs before the removal, so the callback still finds the dialog under its parent.
        if (then) {
            then();
        }
        removeFromParent();
    };
    // Without a closing action everything happens inside this call: the dialog has left its parent
    // by the time close() returns.
    if (def_.closingAction.empty()) {
        finish();
        return;
    }
    playAction(def_.closingAction, std::move(finish));
}

void DialogLayer::playAction(const std::string& action, std::function<void()> then) {
    const std::string file = stage::LayoutActionManager::fileKey(def_.layoutFile);
    // then is passed as a copy and not moved, because the fallback below still needs it.
    if (!stage::LayoutActionManager::getInstance().playAction(file, action, then)) {
        // The manager has said which action is missing.
        then();
    }
}

float DialogLayer::panelScreenY(const stage::Widget& panel) {
    const stage::Director& director = stage::Director::getInstance();
    // Adds the same vertical offset that initDialog() gave the group: a panel at y 600 in a 960
    // design stands at 600 + 88 = 688 on a screen 1136 high. Later moves of the group are not
    // counted.
    return panel.getPositionY() -
           (director.getDesignResolutionSize().height - director.getVisibleSize().height) / 2;
}

float DialogLayer::placeAroundNativeAd(const char* panelName, const char* holderName,
                                       const stage::Widget* button) {
    const stage::Widget* panel = widget(panelName);
    const stage::Widget* holder = widget(holderName);
    if (!panel || !holder || !button || !group_) {
        STAGE_LOG_WARN("ui", "%s: cannot place the panel %s (a widget is missing)", def_.layoutFile.c_str(),
                       panelName);
        return 0.0f;
    }
    const float visibleHeight = stage::Director::getInstance().getVisibleSize().height;
    const float c = panelScreenY(*panel);
    if (OpJni::isNativeAdsAvailable()) {
        // Starts at the panel, adds the holder's scaled offset and takes off half the button's
        // height at the holder's scale. With c 688, holder y -200, a button 80 high and scales of
        // 1, y is 448, and the host gets 448 / 1136, about 0.39 of the screen height.
        const float y = c + holder->getPositionY() * panel->getScaleY() -
                        button->getContentSize().height * holder->getScaleY() * 0.5f;
        OpJni::showNativeAdByPosin(y / visibleHeight);
        return 0.0f;
    }
    // With c 688 and a height of 1136 the shift is 120: the group goes from 88 to -32 and the
    // panel lands at 568, the middle. A panel below the middle gives a negative shift and moves
    // up. Since c ignores the group's position, a second call would shift it again.
    const float shift = c - visibleHeight / 2;
    group_->setPositionY(group_->getPositionY() - shift);
    return shift;
}
