#include "ui/BuyTool.h"

// SCAFFOLD: replaced by its owner.

BuyTool* BuyTool::create() {
    return stage::createAutoreleased<BuyTool>();
}

bool BuyTool::init() {
    return Layer::init();
}
