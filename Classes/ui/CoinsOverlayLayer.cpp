#include "ui/CoinsOverlayLayer.h"

#include "data/SoundControl.h"
#include "stage/CallFunc.h"
#include "stage/ColorLayer.h"
#include "stage/Director.h"
#include "stage/ScaleActions.h"
#include "stage/Sequence.h"

namespace {

// Ahead of every dialog's widgets (the most eager take fingers at -1280): the overlay is on top, so
// nothing under it may see a finger.
constexpr int kTouchPriority = -1400;
constexpr std::uint8_t kDimOpacity = 50;
constexpr float kDismissTime = 0.5f;
constexpr float kPopStep = 0.1f;
constexpr float kPopSettle = 0.2f;
constexpr float kPopScale = 1.3f;
// The panel's centre below the top of the screen. In the middle of the screen it covered the text
// of the free-coins dialog the video was started from; this high it sits over the top bar's lower
// edge, above the dialogs' ribbons, and still leaves the coin balance in view.
constexpr float kPanelBelowTop = 185.0f;

} // namespace

bool CoinsOverlayLayer::initOverlay(float lifetime) {
    if (!Layer::init()) {
        return false;
    }
    lifetime_ = lifetime;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void CoinsOverlayLayer::onEnter() {
    Layer::onEnter();
    scheduleOnce(
        [this](float) {
            settled_ = true;
            onSettle();
        },
        "coins.settle", kCoinsOverlaySettleDelay);
    scheduleOnce([this](float) { removeFromParent(); }, "coins.leave", lifetime_);
}

void CoinsOverlayLayer::registerWithTouchDispatcher() {
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, kTouchPriority, true);
}

bool CoinsOverlayLayer::onTouchBegan(stage::Touch*) {
    dismiss();
    return true;
}

void CoinsOverlayLayer::dismiss() {
    // Without this, each further tap would play the sound again and start another shrink.
    if (dismissing_) {
        return;
    }
    dismissing_ = true;
    SoundControl::sharedSoundControl()->playEffect("btn");
    runAction(stage::Sequence::create(stage::ScaleTo::create(kDismissTime, 0.0f),
                                      stage::CallFunc::create([this] { removeFromParent(); })));
}

stage::Vec2 CoinsOverlayLayer::panelPosition() {
    const stage::Size size = stage::Director::getInstance().getWinSize();
    return {size.width / 2, size.height - kPanelBelowTop};
}

void CoinsOverlayLayer::showPanel(stage::Node* panel) {
    addChild(stage::ColorLayer::create(stage::Color4B{0, 0, 0, kDimOpacity}));
    panel->setPosition(panelPosition());
    panel->setScale(0.0f);
    panel->runAction(stage::Sequence::create({
        stage::ScaleTo::create(kPopStep, kPopScale),
        stage::ScaleTo::create(kPopStep, 1.5f, 1.1f),
        stage::ScaleTo::create(kPopStep, 1.1f, 1.5f),
        stage::ScaleTo::create(kPopSettle, kPopScale),
    }));
    addChild(panel);
}
