/*
 * Finds the widget under a new finger and sends that finger's later events to the same widget. The
 * map fingers_ links finger ids to widgets from onTouchBegan until release, cancellation or
 * onExit, and its references keep those widgets alive meanwhile. Before passing on a move or an
 * end, followFinger checks that the widget may still have the touch, since game code can hide,
 * disable or remove it between events.
 */
#include "stage/ui/TouchGroup.h"

#include "stage/Director.h"
#include "stage/TouchDispatcher.h"
#include "stage/ui/Panel.h"

#include <cassert>

namespace stage {

TouchGroup* TouchGroup::create() {
    return createAutoreleased<TouchGroup>();
}

bool TouchGroup::init() {
    if (!Layer::init()) {
        return false;
    }
    root_ = Panel::create();
    root_->setContentSize(getContentSize());
    addChild(root_);
    setTouchEnabled(true);
    return true;
}

void TouchGroup::addWidget(Widget* widget) {
    // Stops a build with asserts on; with asserts off, a null widget is ignored.
    assert(widget && "TouchGroup::addWidget: the widget is null (did its layout fail to load?)");
    if (widget) {
        root_->addChild(widget);
    }
}

void TouchGroup::removeWidget(Widget* widget) {
    root_->removeChild(widget);
}

Widget* TouchGroup::findWidgetByName(const std::string& name) const {
    // Starts at the root's children, so the root panel itself is not a possible result. Children
    // that are not widgets are skipped with everything below them.
    for (Node* child : root_->getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            if (Widget* found = widget->findWidgetByName(name)) {
                return found;
            }
        }
    }
    return nullptr;
}

Widget* TouchGroup::findWidgetByTag(int tag) const {
    for (Node* child : root_->getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            if (Widget* found = widget->findWidgetByTag(tag)) {
                return found;
            }
        }
    }
    return nullptr;
}

void TouchGroup::setTouchPriority(int priority) {
    priority_ = priority;
    TouchDispatcher& dispatcher = Director::getInstance().getTouchDispatcher();
    // Registers again only if the group is registered now. Otherwise the stored priority waits for
    // registerWithTouchDispatcher.
    if (dispatcher.hasHandler(this)) {
        dispatcher.addTargetedHandler(this, priority_, true);
    }
}

void TouchGroup::registerWithTouchDispatcher() {
    Director::getInstance().getTouchDispatcher().addTargetedHandler(this, priority_, true);
}

bool TouchGroup::onTouchBegan(Touch* touch) {
    if (!isVisibleInTree()) {
        return false;
    }
    Widget* target = root_->findTouchTarget(touch->getLocation());
    // Returning false leaves no entry for this finger, and the touch goes on to other handlers.
    if (!target) {
        return false;
    }
    bool busy = false;
    for (const auto& [finger, widget] : fingers_) {
        busy = busy || widget.get() == target;
    }
    // A widget follows one finger; a second finger on it is swallowed and goes nowhere.
    fingers_[touch->getId()] = busy ? RefPtr<Widget>() : RefPtr<Widget>(target);
    // The finger is recorded before the widget hears of it, so a callback that takes the group off
    // stage also clears this entry.
    if (!busy) {
        target->touchBegan(touch->getLocation());
    }
    return true;
}

RefPtr<Widget> TouchGroup::followFinger(int finger, bool release) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) {
        return {};
    }
    // Takes its own reference, because erasing the entry below drops the map's.
    RefPtr<Widget> widget = it->second;
    bool ours = false;
    // Being on stage is not enough: the widget may have been moved to another parent outside this
    // group. The walk upwards must meet the group itself.
    for (const Node* node = widget.get(); node && !ours; node = node->getParent()) {
        ours = node == this;
    }
    bool reachable = widget && ours && widget->canTakeTouches();
    // An unreachable widget loses its finger even on a mere move, so it hears of the cancellation
    // once and later events find no entry. A null entry is erased here too, and the caller gets
    // null.
    if (release || !reachable) {
        fingers_.erase(it);
    }
    if (widget && !reachable) {
        widget->touchCancelled();
        return {};
    }
    return widget;
}

void TouchGroup::onTouchMoved(Touch* touch) {
    if (RefPtr<Widget> widget = followFinger(touch->getId(), false)) {
        widget->touchMoved(touch->getLocation());
    }
}

void TouchGroup::onTouchEnded(Touch* touch) {
    if (RefPtr<Widget> widget = followFinger(touch->getId(), true)) {
        widget->touchEnded(touch->getLocation());
    }
}

void TouchGroup::onTouchCancelled(Touch* touch) {
    auto it = fingers_.find(touch->getId());
    if (it == fingers_.end()) {
        return;
    }
    RefPtr<Widget> widget = it->second;
    // Erased before the widget is told, so its callback runs with the finger already forgotten.
    // Reachability is not checked, since a cancellation is due either way.
    fingers_.erase(it);
    if (widget) {
        widget->touchCancelled();
    }
}

void TouchGroup::onExit() {
    fingers_.clear(); // the dispatcher forgets our fingers as well
    Layer::onExit();
}

} // namespace stage
