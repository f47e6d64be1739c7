/*
 * Tracks one finger from touch down to lift or cancel, with at most one item selected meanwhile. A
 * touch that begins on an item starts tracking, and moves reselect through itemForTouch. The end
 * reselects a last time, clears the state and only then activates the item. Selection changes pass
 * through select, so the old item is unselected before the new one is selected.
 */
#include "stage/Menu.h"

#include "stage/Director.h"

namespace stage {

Menu* Menu::create() {
    return createAutoreleased<Menu>();
}

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithItems({item});
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    return createAutoreleased<Menu>(items);
}

bool Menu::init() {
    return init(std::vector<MenuItem*>{});
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    for (MenuItem* item : items) {
        if (item) {
            addChild(item);
        }
    }
    // A menu that is not running yet just records the flag here; Layer::onEnter does the
    // registering.
    setTouchEnabled(true);
    return true;
}

void Menu::setTouchPriority(int priority) {
    touchPriority_ = priority;
    if (isRunning() && isTouchEnabled()) {
        registerWithTouchDispatcher(); // registering again moves the handler to the new priority
    }
}

void Menu::registerWithTouchDispatcher() {
    Director::getInstance().getTouchDispatcher().addTargetedHandler(this, touchPriority_, true);
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const std::vector<Node*>& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) { // drawn last is on top
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() &&
            item->containsWorldPoint(touch->getLocation())) {
            return item;
        }
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (selectedItem_.get() == item) {
        return;
    }
    // Resetting selectedItem_ may drop the last reference to the old item, so this one keeps it
    // alive for unselected().
    RefPtr<MenuItem> previous = selectedItem_;
    selectedItem_.reset(item);
    if (previous) {
        previous->unselected();
    }
    if (item) {
        item->selected();
    }
}

bool Menu::onTouchBegan(Touch* touch) {
    // While one finger is tracked a second is refused, so selectedItem_ has a single finger to
    // follow.
    if (tracking_ || !enabled_ || !isVisibleInTree()) {
        return false;
    }
    MenuItem* item = itemForTouch(touch);
    if (!item) {
        return false;
    }
    tracking_ = true;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (tracking_) {
        // An empty spot gives null, which unselects but keeps tracking, so sliding back onto an
        // item selects it again.
        select(itemForTouch(touch));
    }
}

RefPtr<MenuItem> Menu::finishTouch(const Touch* touch) {
    select(itemForTouch(touch)); // the finger may have been lifted somewhere its last move did not reach
    // Copied before stopTracking() clears selectedItem_; the reference also holds the item while
    // the caller activates it.
    RefPtr<MenuItem> item = selectedItem_;
    stopTracking();
    return item;
}

void Menu::stopTracking() {
    tracking_ = false;
    select(nullptr);
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_) {
        return;
    }
    RefPtr<Menu> keepAlive(this); // the item's callback may remove this menu
    if (RefPtr<MenuItem> item = finishTouch(touch)) {
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*) {
    stopTracking();
}

void Menu::onExit() {
    stopTracking(); // the finger is forgotten with the registration
    Layer::onExit();
}

} // namespace stage
