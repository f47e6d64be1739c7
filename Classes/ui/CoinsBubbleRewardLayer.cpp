#include "ui/CoinsBubbleRewardLayer.h"

// SCAFFOLD: replaced by its owner.

CoinsBubbleRewardLayer* CoinsBubbleRewardLayer::create() {
    return stage::createAutoreleased<CoinsBubbleRewardLayer>();
}

bool CoinsBubbleRewardLayer::init() {
    return Layer::init();
}
