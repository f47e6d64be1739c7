#include "ui/FreeCoinsBubbleLayer.h"

// SCAFFOLD: replaced by its owner.

FreeCoinsBubbleLayer* FreeCoinsBubbleLayer::create() {
    return stage::createAutoreleased<FreeCoinsBubbleLayer>();
}

bool FreeCoinsBubbleLayer::init() {
    return Layer::init();
}

void FreeCoinsBubbleLayer::refreshShow() {}
