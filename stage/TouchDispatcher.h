#pragma once
// Routes fingers and the back and menu keys to handlers.
//
// Targeted handlers are asked in priority order (lower numbers first; among equal priorities the
// handler registered last is asked first, so a dialog opened on top wins). A handler that returns
// true from onTouchBegan claims the finger: it receives that finger's moves and end, and when it
// swallows, no handler after it sees the finger at all. Handlers may register and unregister from
// inside any callback; changes take effect for the next finger.

#include "stage/Backend.h"
#include "stage/RefPtr.h"
#include "stage/Touch.h"

#include <map>
#include <vector>

namespace stage {

/// Receives targeted touches.
class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    /// A finger went down; return true to claim it.
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}
};

/// Receives the back and menu keys.
class KeyHandler {
public:
    virtual ~KeyHandler() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

/// The director's touch and key router.
class TouchDispatcher {
public:
    /// Registers handler (not owned: it must unregister before it dies). Registering again
    /// changes the priority and the swallowing.
    void addTargetedHandler(TouchHandler* handler, int priority, bool swallowsTouches);
    /// Unregisters handler; fingers it had claimed are forgotten. Unknown handlers are ignored.
    void removeHandler(TouchHandler* handler);
    /// True when handler is registered.
    [[nodiscard]] bool hasHandler(const TouchHandler* handler) const;
    /// Registers a key handler (not owned); the last registered is told first and only it is told.
    void addKeyHandler(KeyHandler* handler);
    void removeKeyHandler(KeyHandler* handler);
    /// While false, events are dropped (true by default).
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    bool isDispatchEvents() const { return dispatchEvents_; }
    /// Forgets every handler and finger.
    void removeAll();

    /// Routes one event; its point is already in design units.
    void dispatch(const InputEvent& event);

private:
    struct Entry {
        TouchHandler* handler;
        int priority;
        bool swallows;
        unsigned sequence;
    };
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<TouchHandler*> claimedBy;
    };

    void began(int id, Vec2 point);
    void continued(const InputEvent& event);
    std::vector<Entry> sortedSnapshot() const;
    bool stillRegistered(const TouchHandler* handler) const;

    std::vector<Entry> handlers_;
    std::vector<KeyHandler*> keyHandlers_;
    std::map<int, ActiveTouch> active_;
    unsigned sequence_ = 0;
    bool dispatchEvents_ = true;
};

} // namespace stage
