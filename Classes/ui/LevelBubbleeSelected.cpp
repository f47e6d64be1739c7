#include "ui/LevelBubbleeSelected.h"

// SCAFFOLD: replaced by its owner.

LevelBubbleeSelected* LevelBubbleeSelected::create() {
    return stage::createAutoreleased<LevelBubbleeSelected>();
}

bool LevelBubbleeSelected::init() {
    return Layer::init();
}
