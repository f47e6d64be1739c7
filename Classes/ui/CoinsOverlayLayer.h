#pragma once
// What the coin reward overlay and the reward failure overlay share: a layer over everything that
// swallows every finger and the back key, settles half a second after it entered (the host's
// video has just gone), pops its panel in over a light dimming, leaves by itself after a while,
// and shrinks away at the first tap.

#include "stage/Layer.h"

/// Half a second after entry an overlay settles: it credits or clears and shows its panel.
constexpr float kCoinsOverlaySettleDelay = 0.5f;

/// The base of the two coin overlays.
class CoinsOverlayLayer : public stage::Layer {
public:
    /// Schedules the settling and the removal.
    void onEnter() override;
    /// Swallows every finger ahead of the dialogs' widgets.
    void registerWithTouchDispatcher() override;
    /// Any tap shrinks the overlay away (once).
    bool onTouchBegan(stage::Touch* touch) override;
    /// The back key is taken and ignored while the overlay is up.
    void keyBackClicked() override {}

protected:
    /// Sets the layer up to leave lifetime seconds after it entered.
    bool initOverlay(float lifetime);
    /// Half a second after entry.
    virtual void onSettle() = 0;
    /// Where the panel shows: centred across the screen, high up on the lower edge of the top bar,
    /// clear of the text of a dialog under the overlay (the free-coins dialog's above all).
    [[nodiscard]] static stage::Vec2 panelPosition();
    /// Adds the dimming and the panel at panelPosition(), and pops panel in.
    void showPanel(stage::Node* panel);
    /// Whether the overlay has entered and settled.
    bool getIsSettled() const { return settled_; }

private:
    void dismiss();

    float lifetime_ = 0.0f;
    bool settled_ = false;
    bool dismissing_ = false;
};
