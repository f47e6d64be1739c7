#include "ui/CoinsRewardFailLayer.h"

// SCAFFOLD: replaced by its owner.

CoinsRewardFailLayer* CoinsRewardFailLayer::create() {
    return stage::createAutoreleased<CoinsRewardFailLayer>();
}

bool CoinsRewardFailLayer::init() {
    return Layer::init();
}
