/*
 * Turns the host's reports about rewarded videos and purchases into changes of shared state and
 * overlays on the running scene. OpJni::_coinsReward holds the pending amount: a paid reward sets
 * it, a failed one puts it back to 0.
 */
#include "app/HostCallbacks.h"

#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "level/GameBubbleshooterLayer.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "ui/CoinsBubbleRewardLayer.h"
#include "ui/CoinsRewardFailLayer.h"
#include "ui/OfferTargets.h"

namespace {

constexpr int kRewardZOrder = 10000;

// Adds overlay (null adds nothing) to the running scene, if there is one.
void showOverScene(stage::Node* overlay, int zOrder) {
    stage::Scene* running = stage::Director::getInstance().getRunningScene();
    if (running && overlay) {
        running->addChild(overlay, zOrder);
    }
}

} // namespace

void hostCoinsReward(int coins) {
    GlobalData& global = *GlobalData::sharedGlobalData();
    if (global.getfreeFuhuo()) {
        if (GameBubbleshooterLayer* level = runningLevelController()) {
            level->lateGameResurrection();
            global.setfreeFuhuo(false);
        }
        // Reached with or without a running level: while the free resurrection is pending, the
        // coins are dropped, so a report of 20 coins neither sets the pending amount nor opens an
        // overlay.
        return;
    }
    if (coins <= 0) {
        STAGE_LOG_DEBUG("bridge", "a reward of %d coins is no reward", coins);
        return;
    }
    // Set before the overlay is created, so the amount is already in place when create() runs.
    OpJni::_coinsReward = coins;
    showOverScene(CoinsBubbleRewardLayer::create(), kRewardZOrder);
}

void hostCoinsRewardFail() {
    OpJni::_coinsReward = 0;
    showOverScene(CoinsRewardFailLayer::create(), 0);
}

bool hostPaySucc(const std::string& productId) {
    return GlobalData::sharedGlobalData()->ShopSuccess(productId);
}
