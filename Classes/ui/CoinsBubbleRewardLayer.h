#pragma once
// The overlay that shows and credits the coins of a rewarded video. It takes the amount the host
// reported when it is made, so that each reward is credited once, by its own overlay, even when
// a second reward or a failure arrives before it has settled.

#include "ui/CoinsOverlayLayer.h"

/// The overlay that shows and credits the coins of a rewarded video.
class CoinsBubbleRewardLayer : public CoinsOverlayLayer {
public:
    /// A new overlay for the host's last reward (OpJni::_coinsReward); null when it cannot be built.
    static CoinsBubbleRewardLayer* create();
    bool init() override;
    /// The coins this overlay credits.
    int getReward() const { return reward_; }
    /// Whether the coins have been credited.
    bool getIsCredited() const { return credited_; }
    /// Leaving before the coins were credited still credits them.
    void onExit() override;

protected:
    void onSettle() override;

private:
    void credit(bool refreshScreens);
    stage::Node* buildPanel() const;

    int reward_ = 0;
    bool credited_ = false;
};
