#include "stage/MenuItem.h"

#include "stage/RefPtr.h"

namespace stage {

MenuItem* MenuItem::create(MenuCallback callback) {
    return createAutoreleased<MenuItem>(std::move(callback));
}

bool MenuItem::init() {
    return init(nullptr);
}

bool MenuItem::init(MenuCallback callback) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) {
        return;
    }
    // The callback may remove this item or replace the callback; both must outlive the call.
    RefPtr<MenuItem> keepAlive(this);
    MenuCallback callback = callback_;
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

bool MenuItem::containsWorldPoint(Vec2 worldPoint) const {
    const Size& size = getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) {
        return false; // an item without a box cannot be hit, not even at its corner
    }
    return Rect(Vec2{}, size).containsPoint(convertToNodeSpace(worldPoint));
}

} // namespace stage
