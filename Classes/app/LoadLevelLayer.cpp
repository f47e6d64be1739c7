#include "app/LoadLevelLayer.h"

// SCAFFOLD: replaced by its owner.

LoadLevelLayer* LoadLevelLayer::create() {
    return stage::createAutoreleased<LoadLevelLayer>();
}

bool LoadLevelLayer::init() {
    return Layer::init();
}

stage::Scene* LoadLevelLayer::scene() {
    return nullptr;
}
