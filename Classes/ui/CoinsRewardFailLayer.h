#pragma once
// SCAFFOLD: replaced by its owner. The overlay shown when a rewarded video brought no reward.

#include "stage/Layer.h"

/// The overlay shown when a rewarded video brought no reward.
class CoinsRewardFailLayer : public stage::Layer {
public:
    /// A new CoinsRewardFailLayer; null when it cannot be built.
    static CoinsRewardFailLayer* create();
    bool init() override;

private:
};
