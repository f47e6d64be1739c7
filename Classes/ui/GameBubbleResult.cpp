#include "ui/GameBubbleResult.h"

// SCAFFOLD: replaced by its owner.

GameBubbleResult* GameBubbleResult::create() {
    return stage::createAutoreleased<GameBubbleResult>();
}

bool GameBubbleResult::init() {
    return Layer::init();
}
