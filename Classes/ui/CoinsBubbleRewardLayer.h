#pragma once
// SCAFFOLD: replaced by its owner. The overlay that shows and credits the coins of a rewarded video.

#include "stage/Layer.h"

/// The overlay that shows and credits the coins of a rewarded video.
class CoinsBubbleRewardLayer : public stage::Layer {
public:
    /// A new CoinsBubbleRewardLayer; null when it cannot be built.
    static CoinsBubbleRewardLayer* create();
    bool init() override;

private:
};
