#include "ui/Giftbox.h"

// SCAFFOLD: replaced by its owner.

Giftbox* Giftbox::create() {
    return stage::createAutoreleased<Giftbox>();
}

bool Giftbox::init() {
    return Layer::init();
}
