#include "ui/Welcome.h"

// SCAFFOLD: replaced by its owner.

Welcome* Welcome::create() {
    return stage::createAutoreleased<Welcome>();
}

bool Welcome::init() {
    return Layer::init();
}
