#include "ui/FreeGetBubbles.h"

// SCAFFOLD: replaced by its owner.

FreeGetBubbles* FreeGetBubbles::create() {
    return stage::createAutoreleased<FreeGetBubbles>();
}

bool FreeGetBubbles::init() {
    return Layer::init();
}

void FreeGetBubbles::refreshShow() {}
