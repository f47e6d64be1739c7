#include "ui/PauseBubbleGame.h"

// SCAFFOLD: replaced by its owner.

PauseBubbleGame* PauseBubbleGame::create() {
    return stage::createAutoreleased<PauseBubbleGame>();
}

bool PauseBubbleGame::init() {
    return Layer::init();
}
