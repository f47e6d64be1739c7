/*
 * Supplies the touch behaviour that the concrete widgets build on. A touch group picks a widget
 * with findTouchTarget, then calls touchBegan, touchMoved and touchEnded or touchCancelled on it.
 * The first three update the highlight and then call the protected hooks and the touch callback,
 * and a cancellation reaches only the highlight and the callback. Subclasses react through the
 * hooks, while game code listens through the callback.
 */
#include "stage/ui/Widget.h"

#include "stage/RefPtr.h"
#include "stage/ui/LayoutActionManager.h"

#include <vector>

namespace stage {

Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

Widget::~Widget() {
    // Only a marked layout root is known to the action manager, so other widgets skip the call.
    if (layoutRoot_) {
        LayoutActionManager::getInstance().forgetRoot(this);
    }
}

void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
}

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // The new state is stored first, so onHighlightChanged already sees a disabled widget.
    // Clearing the highlight here avoids a pressed look that outlives the touch.
    if (!enabled) {
        setHighlighted(false);
    }
    onEnabledChanged();
}

void Widget::setTouchEventCallback(WidgetTouchCallback callback) {
    touchCallback_ = std::move(callback);
}

namespace {

// The first widget, depth first from widget itself, that matches; widgets under other nodes are
// not searched.
template <class Matches> Widget* findWidgetWhere(Widget* widget, const Matches& matches) {
    // The widget is tested before its children, so with duplicate names or tags an ancestor wins
    // over its descendants.
    if (matches(*widget)) {
        return widget;
    }
    for (Node* child : widget->getChildren()) {
        if (auto* childWidget = dynamic_cast<Widget*>(child)) {
            if (Widget* found = findWidgetWhere(childWidget, matches)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

Widget* Widget::findWidgetByName(const std::string& name) {
    return findWidgetWhere(this, [&](const Widget& w) { return w.getName() == name; });
}

Widget* Widget::findWidgetByTag(int tag) {
    return findWidgetWhere(this, [&](const Widget& w) { return w.getTag() == tag; });
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // The point is moved into the widget's own space, so the test is against a plain rectangle
    // starting at the origin.
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool Widget::canTakeTouches() const {
    if (!isRunning() || !touchEnabled_) {
        return false;
    }
    // Hidden state counts for any node on the way up, disabled state only for widgets, and the
    // touchable flag only for this widget.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
        const auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && !widget->enabled_) {
            return false;
        }
    }
    return true;
}

Widget* Widget::findTouchTarget(const Vec2& worldPoint) {
    // Looks only at this widget, because the search comes down from above and a hidden or disabled
    // widget returns before its children are visited.
    if (!isVisible() || !enabled_) {
        return nullptr;
    }
    const std::vector<Node*>& children = getChildren();
    // Relies on the children being in draw order. With z-orders -1, 0, 0 and 2, the first pass
    // asks 2, then the later 0, then the earlier 0; the parent follows, and -1 comes last.
    auto search = [&](bool negative) -> Widget* {
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* widget = dynamic_cast<Widget*>(*it);
            if (widget && (widget->getZOrder() < 0) == negative) {
                if (Widget* found = widget->findTouchTarget(worldPoint)) {
                    return found;
                }
            }
        }
        return nullptr;
    };
    // Reverse draw order: children at or above zero cover their parent, the parent covers the rest.
    if (Widget* found = search(false)) {
        return found;
    }
    // An untouchable widget is passed over here, yet its children have been and will be searched.
    if (touchEnabled_ && hitTest(worldPoint)) {
        return this;
    }
    return search(true);
}

void Widget::touchBegan(const Vec2& worldPoint) {
    // Hooks and callbacks may remove this widget from its parent; the reference keeps it alive
    // until the method ends. The other touch methods do the same.
    RefPtr<Widget> keep(this);
    setHighlighted(true);
    onTouchDown(convertToNodeSpace(worldPoint));
    sendTouchEvent(WidgetTouchEvent::Began);
}

void Widget::touchMoved(const Vec2& worldPoint) {
    RefPtr<Widget> keep(this);
    // Sliding off the widget clears the highlight and sliding back restores it, while drags are
    // reported in both cases.
    setHighlighted(hitTest(worldPoint));
    onTouchDrag(convertToNodeSpace(worldPoint));
    sendTouchEvent(WidgetTouchEvent::Moved);
}

void Widget::touchEnded(const Vec2& worldPoint) {
    RefPtr<Widget> keep(this);
    // Decided before the highlight hook and the callback run, as either could move or resize the
    // widget.
    bool inside = hitTest(worldPoint);
    setHighlighted(false);
    if (inside) {
        sendTouchEvent(WidgetTouchEvent::Ended);
        onClicked();
    } else {
        sendTouchEvent(WidgetTouchEvent::Cancelled);
    }
}

void Widget::touchCancelled() {
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    sendTouchEvent(WidgetTouchEvent::Cancelled);
}

void Widget::onTouchDown(const Vec2&) {}

void Widget::onTouchDrag(const Vec2&) {}

void Widget::sendTouchEvent(WidgetTouchEvent event) {
    if (touchCallback_) {
        WidgetTouchCallback callback = touchCallback_; // the callback may replace itself
        callback(this, event);
    }
}

void Widget::setHighlighted(bool highlighted) {
    // The hook runs on a real change only, so repeated moves inside the widget do not trigger it.
    if (highlighted_ != highlighted) {
        highlighted_ = highlighted;
        onHighlightChanged();
    }
}

} // namespace stage
