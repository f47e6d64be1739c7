#pragma once
// The free-coins dialog: a rewarded video or the offer wall. It can be opened from the level map,
// the skill purchase dialog and the out-of-shots offer; whoever stepped aside for it shows itself
// again when it closes.

#include "ui/DialogLayer.h"

class UiDelegate;

/// The free-coins dialog's own tag.
constexpr int kFreeCoinsTag = 35;

/// The free-coins dialog: a rewarded video or the offer wall.
class FreeCoinsBubbleLayer : public DialogLayer {
public:
    /// Tag of the video button.
    static constexpr int kVideoTag = 3001;
    /// Tag of the offer-wall button.
    static constexpr int kOfferTag = 3002;
    /// Tag of the close button.
    static constexpr int kCloseTag = 3003;

    /// A new FreeCoinsBubbleLayer; null when its layout cannot be loaded.
    static FreeCoinsBubbleLayer* create();
    bool init() override;
    /// The menu scene's side of the dialog (non-owning; null: the dialog removes itself).
    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }
    /// Enables the video and offer buttons as the host allows.
    void refreshShow() override;

    void onEnter() override;

protected:
    void onButtonReleased(stage::Widget* button, int tag) override;

private:
    void closed();
    void leave();

    UiDelegate* delegate_ = nullptr;
};
