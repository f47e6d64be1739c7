#pragma once
// The overlay shown when a rewarded video brought no reward: it says so, forgets the reward and
// any resurrection the video was for, and gives the level its out-of-shots choice back.

#include "ui/CoinsOverlayLayer.h"

/// The overlay shown when a rewarded video brought no reward.
class CoinsRewardFailLayer : public CoinsOverlayLayer {
public:
    /// A new CoinsRewardFailLayer; null when it cannot be built.
    static CoinsRewardFailLayer* create();
    bool init() override;

protected:
    void onSettle() override;
};
