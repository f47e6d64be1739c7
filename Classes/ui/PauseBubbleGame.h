#pragma once
// The pause dialog: back to the map, replay, resume, and the two sound switches. The level keeps
// running under it; the dialog only covers the board while it is open.

#include "ui/DialogLayer.h"

#include <functional>

class GameBubbleshooterLayer;

namespace stage {
class CheckBox;
class Slider;
} // namespace stage

/// The pause dialog: back to the map, replay, resume, and the two sound switches.
class PauseBubbleGame : public DialogLayer {
public:
    /// A new PauseBubbleGame; null when its layout or one of its sliders and check boxes is missing.
    static PauseBubbleGame* create();
    bool init() override;
    /// The level controller whose pause pointer the dialog clears when it closes (non-owning).
    void setGameLayer(GameBubbleshooterLayer* layer) { gameLayer_ = layer; }
    /// Drops the retained callbacks.
    void onExit() override;

    /// The slider position of a switch that is on, and of one that is off.
    static constexpr int kSwitchOnPercent = 85;
    static constexpr int kSwitchOffPercent = 15;

protected:
    void onButtonReleased(stage::Widget* button, int tag) override;
    void onOpened() override;

private:
    void onSlider(stage::Slider* slider, bool percentChanged);

    std::function<void()> pauseOverCallBack_;
    int pressedTag_ = -1;
    GameBubbleshooterLayer* gameLayer_ = nullptr;
    stage::Widget* menuButton_ = nullptr;    // in the layout
    stage::Widget* restartButton_ = nullptr; // in the layout
    stage::Widget* resumeButton_ = nullptr;  // in the layout
    stage::Slider* musicSlider_ = nullptr;   // in the layout
    stage::Slider* soundSlider_ = nullptr;   // in the layout
    stage::CheckBox* musicBox_ = nullptr;    // in the layout
    stage::CheckBox* soundBox_ = nullptr;    // in the layout
};
