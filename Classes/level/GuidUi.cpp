#include "level/GuidUi.h"

// SCAFFOLD: replaced by its owner.

GuidUi* GuidUi::create() {
    return stage::createAutoreleased<GuidUi>();
}

bool GuidUi::init() {
    return Layer::init();
}
