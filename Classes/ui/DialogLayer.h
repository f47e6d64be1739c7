#pragma once
// The pattern every dialog of the game follows: a dark backdrop, the opening sound, a layout loaded
// into a touch group, buttons found by name and tagged, press feedback, a busy flag that lets one
// choice through, the layout action "Add" on opening and "Remove" before closing, and the panel
// placed around the host's native advertisement. A dialog says how it differs in a DialogDef and
// a ButtonLook per button, and acts on a released button's tag in onButtonReleased.
//
// A dialog is modal: it swallows every finger its widgets do not take, one step after its
// widgets' touch priority, so nothing under it sees a touch while it is open.

#include "stage/Layer.h"
#include "stage/ui/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace stage {
class ColorLayer;
class TouchGroup;
} // namespace stage

/// The touch priority of a dialog's widgets unless its DialogDef says otherwise.
constexpr int kDialogTouchPriority = -1200;

/// The press time of the start screen and the coin and extra-shot offers (the other dialogs take 0.03 s).
constexpr float kOfferPressTime = 0.1f;

/// How a dialog differs from the common pattern.
struct DialogDef {
    /// The layout file (for example "UI/Win_UI.ExportJson"); a dialog cannot be built without it.
    std::string layoutFile;
    /// The z-order of the layout's touch group inside the dialog.
    int layoutZOrder = 0;
    /// The touch priority of the layout's widgets (lower numbers are asked first).
    int touchPriority = kDialogTouchPriority;
    /// A window-sized black colour layer of opacity 200 as the dialog's first child.
    bool backdrop = true;
    /// Play "target" when the dialog is built.
    bool openingSound = true;
    /// Seconds of each press-feedback scaling.
    float pressTime = 0.03f;
    /// The effect played when a button is released; empty plays none.
    std::string releaseSound = "btn";
    /// Ignore every touch once a release has been accepted, until the dialog clears the flag.
    bool busyGating = true;
    /// Scale a released button back to its resting scale.
    bool scaleBackOnRelease = true;
    /// The bound buttons take no touches until the opening action has finished.
    bool untouchableUntilOpened = true;
    /// The layout action played when the dialog has entered; empty: opened at once.
    std::string openingAction = "Add";
    /// The layout action played by close(); empty: close() acts at once.
    std::string closingAction = "Remove";
};

/// The resting and pressed scales of one button.
struct ButtonLook {
    float scale = 1.0f;
    float pressedScale = 0.8f;
};

/// The base of every dialog.
class DialogLayer : public stage::Layer {
public:
    /// The dialog's layout group (a child), or null before initDialog succeeded.
    stage::TouchGroup* getLayoutGroup() const { return group_; }
    /// The widget of the dialog's layout named name, or null.
    stage::Widget* widget(const char* name) const;
    /// The backdrop, or null when the dialog has none.
    stage::ColorLayer* getBackdrop() const { return backdrop_; }
    /// True once a release was accepted and the dialog has not cleared it.
    bool getIsBusy() const { return busy_; }
    /// True once the opening action has finished (at once for a dialog without one).
    bool getIsOpened() const { return opened_; }

    /// Refreshes what the dialog shows from the game's state.
    virtual void refreshShow() {}

    /// Plays the opening action, or opens at once without one.
    void onEnterTransitionDidFinish() override;
    /// Drops the dialog's pending callbacks and observers.
    void onExit() override;
    bool onTouchBegan(stage::Touch* touch) override;
    void registerWithTouchDispatcher() override;

protected:
    DialogLayer() = default;
    ~DialogLayer() override;

    /// Steps 1-3 of the pattern: the layer, the backdrop, the opening sound, the layout. False
    /// (the layout reader has logged why) when the layout cannot be loaded.
    bool initDialog(const DialogDef& def);
    /// Finds the button name, gives it tag and the dialog's touch handler, and keeps it among the
    /// widgets made untouchable until the dialog opens. Null (one log line) when the layout lacks it.
    stage::Widget* bindButton(const char* name, int tag, ButtonLook look = {});
    /// Last step of the set-up: refreshShow(), then the bound buttons untouchable when the
    /// definition asks for it.
    void finishSetUp();
    /// Makes every bound button touchable or not.
    void setButtonsTouchable(bool touchable);

    /// A button was released and accepted (its sound played, the busy flag set).
    virtual void onButtonReleased(stage::Widget* button, int tag) = 0;
    /// Every touch event on a bound button that is not ignored, before its press feedback.
    virtual void onButtonEvent(stage::Widget*, stage::WidgetTouchEvent) {}
    /// The opening action has finished: by default the bound buttons become touchable.
    virtual void onOpened();

    /// Plays the closing action, then runs then (if any) and removes the dialog from its parent.
    void close(std::function<void()> then = {});
    /// Clears or sets the busy flag.
    void setBusy(bool busy) { busy_ = busy; }
    /// Plays the layout action named action, then runs then (at once when the layout lacks it).
    void playAction(const std::string& action, std::function<void()> then);

    /// Places the panel around the host's native advertisement (step 10): with native ads the
    /// host is asked to show one beside button; without, the layout group moves down so that the
    /// panel is centred. Returns the distance the group moved (0 with native ads).
    float placeAroundNativeAd(const char* panel, const char* holder, const stage::Widget* button);
    /// Where panel (a widget of a layout laid out for the design height) stands on a screen of the
    /// visible height: its y less half the difference between the two heights.
    static float panelScreenY(const stage::Widget& panel);

    const DialogDef& def() const { return def_; }

private:
    void handleTouch(stage::Widget* button, stage::WidgetTouchEvent event);
    const ButtonLook& lookOf(const stage::Widget* button) const;

    struct BoundButton {
        stage::Widget* widget = nullptr; // in the layout: the tree keeps it
        ButtonLook look;
    };

    DialogDef def_;
    stage::TouchGroup* group_ = nullptr;    // a child
    stage::ColorLayer* backdrop_ = nullptr; // a child
    std::vector<BoundButton> buttons_;
    bool busy_ = false;
    bool opened_ = false;
    bool closing_ = false;
};
