/*
 * Tells a press from a scroll by comparing where the finger lands with where it lifts, and refuses
 * touches outside the enclosing list's view.
 */
#include "ui/MenuEx.h"

#include "stage/Log.h"
#include "stage/TableView.h"
#include "stage/Touch.h"

#include <cmath>

MenuEx* MenuEx::create() {
    return stage::createAutoreleased<MenuEx>();
}

bool MenuEx::insideEnclosingTableView(const stage::Vec2& worldPoint) const {
    // The nearest table view above the menu decides; a menu outside a table view accepts touches
    // everywhere.
    for (const stage::Node* node = getParent(); node; node = node->getParent()) {
        if (const auto* table = dynamic_cast<const stage::TableView*>(node)) {
            stage::Vec2 local = table->convertToNodeSpace(worldPoint);
            return stage::Rect({}, table->getViewSize()).containsPoint(local);
        }
    }
    return true;
}

bool MenuEx::onTouchBegan(stage::Touch* touch) {
    if (!insideEnclosingTableView(touch->getLocation())) {
        return false;
    }
    touchStart_ = touch->getLocation();
    return Menu::onTouchBegan(touch);
}

void MenuEx::onTouchEnded(stage::Touch* touch) {
    if (!isTrackingTouch()) {
        STAGE_LOG_WARN("ui", "[Menu ccTouchEnded] -- invalid state");
        return;
    }
    stage::RefPtr<MenuEx> keepAlive(this); // the item's callback may remove this menu
    stage::Vec2 moved = touch->getLocation() - touchStart_;
    // finishTouch comes before the distance check, so a drag ends the tracking too. A move of (19,
    // 19) still presses, (20, 0) does not.
    if (stage::RefPtr<stage::MenuItem> item = finishTouch(touch)) {
        if (std::fabs(moved.x) < kDragTolerance && std::fabs(moved.y) < kDragTolerance) {
            item->activate();
        }
    }
}
