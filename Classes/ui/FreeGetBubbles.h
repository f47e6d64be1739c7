#pragma once
// SCAFFOLD: replaced by its owner. The out-of-shots offer: a video, coins or giving up.

#include "stage/Layer.h"

/// Tag of the out-of-shots offer and of the rating prompt inside the level controller.
constexpr int kOutOfShotsOfferTag = 81111;

/// The out-of-shots offer: a video, coins or giving up.
class FreeGetBubbles : public stage::Layer {
public:
    /// A new FreeGetBubbles; null when it cannot be built.
    static FreeGetBubbles* create();
    bool init() override;
    /// Shows the balance and enables the buttons as the balance and the host allow.
    void refreshShow();

private:
};
