#include "ui/LevelShooterLayer.h"

// SCAFFOLD: replaced by its owner.

LevelShooterLayer* LevelShooterLayer::create() {
    return stage::createAutoreleased<LevelShooterLayer>();
}

bool LevelShooterLayer::init() {
    return Layer::init();
}

bool LevelShooterLayer::closelayer(stage::Ref*) {
    return false;
}
void LevelShooterLayer::refreshShow() {}
void LevelShooterLayer::refreshShow(stage::Ref*) {}
