#pragma once
// SCAFFOLD: replaced by its owner. The free-coins dialog: a rewarded video or the offer wall.

#include "stage/Layer.h"

class UiDelegate;

/// The free-coins dialog's own tag.
constexpr int kFreeCoinsTag = 35;

/// The free-coins dialog: a rewarded video or the offer wall.
class FreeCoinsBubbleLayer : public stage::Layer {
public:
    /// A new FreeCoinsBubbleLayer; null when it cannot be built.
    static FreeCoinsBubbleLayer* create();
    bool init() override;
    /// The menu scene's side of the dialog (non-owning; null: the dialog removes itself).
    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }
    /// Enables the video and offer buttons as the host allows.
    void refreshShow();

private:
    UiDelegate* delegate_ = nullptr;
};
