#pragma once
// The start screen: the title, the play button, the music and sound switches, like and share, and
// the host's promotional icon. It is a screen rather than a dialog (no backdrop, no opening sound,
// its buttons take touches at once), but it shares the dialog pattern's layout, tagged buttons,
// press feedback and busy flag.

#include "ui/DialogLayer.h"

class UiDelegate;

namespace stage {
class CheckBox;
} // namespace stage

/// Button tags of the start screen.
enum WelcomeTag {
    kWelcomePlayTag = 19991,
    kWelcomeLikeTag = 19993,
    kWelcomeShareTag = 19995,
    kWelcomeEffectsBoxTag = 19997, ///< "CheckBox_music": the sound-effects switch
    kWelcomeMusicBoxTag = 19998,   ///< "CheckBox_sound": the background-music switch
    kWelcomeIconTag = 199981,
};

/// The start screen: play, the sound switches, like and share.
class Welcome : public DialogLayer {
public:
    /// A new Welcome; null when its layout cannot be loaded.
    static Welcome* create();
    bool init() override;
    /// The menu scene's side of the play button (non-owning; null: the screen removes itself).
    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }

    /// Observes the free-coins dialog closing and asks for the host's start-up reward check later.
    void onEnter() override;
    /// Reports the screen as finished and stops observing.
    void onExit() override;

protected:
    void onButtonReleased(stage::Widget* button, int tag) override;

private:
    void addBackground();
    void showIcon();
    void bindSwitch(stage::CheckBox*& box, const char* name, int tag);
    void showSwitches();

    UiDelegate* delegate_ = nullptr;
    stage::CheckBox* musicBox_ = nullptr;   // in the layout
    stage::CheckBox* effectsBox_ = nullptr; // in the layout
};
