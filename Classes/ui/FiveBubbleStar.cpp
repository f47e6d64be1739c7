#include "ui/FiveBubbleStar.h"

// SCAFFOLD: replaced by its owner.

FiveBubbleStar* FiveBubbleStar::create() {
    return stage::createAutoreleased<FiveBubbleStar>();
}

bool FiveBubbleStar::init() {
    return Layer::init();
}
