#pragma once
// The base of every layout widget: a node with a name, a rectangle (its content size) that takes
// touches, and the touchable and enabled states. Widgets receive touches through the touch group
// that holds them.
//
// The rules a player expects: a hidden widget, or one under a hidden node, receives nothing; so
// does an untouchable widget, a disabled one and one under a disabled widget. The topmost widget
// under the finger takes the touch (children over their parent, later and higher z-orders over
// earlier ones). A touch that started on a widget and is released outside it does not click: the
// widget is told the touch was cancelled. A widget that stops taking touches while a finger is
// on it (hidden, disabled, made untouchable, removed) is told the touch was cancelled too.

#include "stage/Node.h"

#include <functional>
#include <string>

namespace stage {

class Widget;

/// What a finger did to a widget.
enum class WidgetTouchEvent {
    Began,     ///< the finger went down on the widget
    Moved,     ///< the finger moved (inside the widget or not)
    Ended,     ///< the finger was lifted inside the widget: a click
    Cancelled, ///< the finger was lifted outside, or the touch was taken away
};

/// Called for each touch event of a widget.
using WidgetTouchCallback = std::function<void(Widget* sender, WidgetTouchEvent event)>;

/// A widget of a layout.
class Widget : public Node {
public:
    /// A new widget that shows nothing (a plain rectangle that can take touches).
    static Widget* create();
    bool init() override;
    ~Widget() override;

    /// Whether the widget takes touches itself (its children decide for themselves).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// A disabled widget and everything under it receive no touches; some widgets look different.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// True while a finger that went down on the widget is inside it.
    bool isHighlighted() const { return highlighted_; }
    /// Replaces the touch callback (an empty function clears it).
    void setTouchEventCallback(WidgetTouchCallback callback);

    /// This widget or the first widget under it named name (depth first, in draw order), or null.
    Widget* findWidgetByName(const std::string& name);
    /// This widget or the first widget under it with tag, or null.
    Widget* findWidgetByTag(int tag);

    /// True when the point (in world space) lies inside the widget's rectangle.
    bool hitTest(const Vec2& worldPoint) const;
    /// True when the widget may take a touch now: on stage, touchable, and neither it nor a node
    /// above it hidden, nor it or a widget above it disabled.
    bool canTakeTouches() const;
    /// The topmost widget of this subtree at worldPoint that takes touches, or null.
    Widget* findTouchTarget(const Vec2& worldPoint);

    // The touch group's side of a touch; worldPoint is where the finger is.
    void touchBegan(const Vec2& worldPoint);
    void touchMoved(const Vec2& worldPoint);
    void touchEnded(const Vec2& worldPoint);
    void touchCancelled();

    /// Marks the widget as the root of a layout whose actions it serves (the layout reader does).
    void setLayoutRoot(bool root) { layoutRoot_ = root; }

protected:
    /// The pressed look changed.
    virtual void onHighlightChanged() {}
    /// The enabled look changed.
    virtual void onEnabledChanged() {}
    /// The finger went down at localPoint (in the widget's units); called before the Began event.
    virtual void onTouchDown(const Vec2& localPoint);
    /// The finger moved to localPoint; called before the Moved event.
    virtual void onTouchDrag(const Vec2& localPoint);
    /// A click, after the Ended event.
    virtual void onClicked() {}

    /// Tells the touch callback about event.
    void sendTouchEvent(WidgetTouchEvent event);

private:
    void setHighlighted(bool highlighted);

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool layoutRoot_ = false;
    WidgetTouchCallback touchCallback_;
};

} // namespace stage
