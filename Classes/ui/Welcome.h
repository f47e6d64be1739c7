#pragma once
// SCAFFOLD: replaced by its owner. The start screen: play, the sound switches, like and share.

#include "stage/Layer.h"

class UiDelegate;

/// The start screen: play, the sound switches, like and share.
class Welcome : public stage::Layer {
public:
    /// A new Welcome; null when it cannot be built.
    static Welcome* create();
    bool init() override;
    /// The menu scene's side of the play button (non-owning; null: the screen removes itself).
    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }

private:
    UiDelegate* delegate_ = nullptr;
};
