/*
 * Passes touches and keys to registered handlers. began offers a new finger to the handlers in
 * order and notes in active_ which ones claimed it; continued sends the finger's later events to
 * those alone. Handlers may register, unregister or clear everything from inside a callback, so
 * both loops walk copies and check stillRegistered before each call.
 */
#include "stage/TouchDispatcher.h"

#include <algorithm>

namespace stage {

void TouchDispatcher::addTargetedHandler(TouchHandler* handler, int priority, bool swallowsTouches) {
    for (Entry& e : handlers_) {
        if (e.handler == handler) {
            // Registering again changes the settings but keeps the old sequence, so the handler
            // does not move ahead of others with its priority.
            e.priority = priority;
            e.swallows = swallowsTouches;
            return;
        }
    }
    handlers_.push_back(Entry{handler, priority, swallowsTouches, ++sequence_});
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [handler](const Entry& e) { return e.handler == handler; }),
                    handlers_.end());
    // Claims go too, so a handler that is removed and later registered again gets no further
    // events of a finger it claimed before.
    for (auto& [id, active] : active_) {
        auto& v = active.claimedBy;
        v.erase(std::remove(v.begin(), v.end(), handler), v.end());
    }
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const {
    return stillRegistered(handler);
}

bool TouchDispatcher::stillRegistered(const TouchHandler* handler) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [handler](const Entry& e) { return e.handler == handler; });
}

void TouchDispatcher::addKeyHandler(KeyHandler* handler) {
    // Removing first keeps each handler listed once and moves one that is added again to the top,
    // where dispatch looks.
    removeKeyHandler(handler);
    keyHandlers_.push_back(handler);
}

void TouchDispatcher::removeKeyHandler(KeyHandler* handler) {
    keyHandlers_.erase(std::remove(keyHandlers_.begin(), keyHandlers_.end(), handler), keyHandlers_.end());
}

void TouchDispatcher::removeAll() {
    handlers_.clear();
    keyHandlers_.clear();
    active_.clear();
}

std::vector<TouchDispatcher::Entry> TouchDispatcher::sortedSnapshot() const {
    std::vector<Entry> sorted = handlers_;
    std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        // Lower priorities come first and, among equals, the newest. Priorities 0, 0, -1
        // registered in that order are asked third, second, first. Sequences differ, so no two
        // entries tie.
        return a.priority != b.priority ? a.priority < b.priority : a.sequence > b.sequence;
    });
    return sorted;
}

void TouchDispatcher::dispatch(const InputEvent& event) {
    if (!dispatchEvents_) {
        // Events arriving while this is off are dropped, not kept for later.
        return;
    }
    switch (event.type) {
    case InputEvent::Type::TouchBegan:
        began(event.touchId, event.windowPoint);
        break;
    case InputEvent::Type::TouchMoved:
    case InputEvent::Type::TouchEnded:
    case InputEvent::Type::TouchCancelled:
        continued(event);
        break;
    case InputEvent::Type::BackKey:
    case InputEvent::Type::MenuKey:
        if (!keyHandlers_.empty()) {
            // Only the handler added last hears the key; it does not pass down to the others.
            KeyHandler* top = keyHandlers_.back();
            if (event.type == InputEvent::Type::BackKey) {
                top->keyBackClicked();
            } else {
                top->keyMenuClicked();
            }
        }
        break;
    case InputEvent::Type::Quit:
    case InputEvent::Type::EnterBackground:
    case InputEvent::Type::EnterForeground:
        break; // the director's, not the handlers'
    }
}

void TouchDispatcher::began(int id, Vec2 point) {
    if (active_.count(id)) {
        return; // the same finger cannot go down twice; ignore a backend's duplicate
    }
    ActiveTouch& active = active_[id];
    active.touch.reset(new Touch());
    active.touch->release(); // the RefPtr holds the only reference
    active.touch->begin(id, point);
    // A second reference, so the touch outlives its entry if a handler calls removeAll.
    RefPtr<Touch> touch = active.touch;
    for (const Entry& e : sortedSnapshot()) {
        if (!stillRegistered(e.handler)) {
            continue; // unregistered by an earlier handler during this event
        }
        if (e.handler->onTouchBegan(touch.get())) {
            // Looked up afresh because the callback may have cleared active_; a missing entry ends
            // the offering.
            auto it = active_.find(id);
            if (it == active_.end()) {
                return;
            }
            it->second.claimedBy.push_back(e.handler);
            // Reached only after a claim, so a swallowing handler that declines the finger lets
            // the next ones see it.
            if (e.swallows) {
                break;
            }
        }
    }
    auto it = active_.find(id);
    // A finger nobody claimed is forgotten, so continued ignores its later events and its id can
    // begin again.
    if (it != active_.end() && it->second.claimedBy.empty()) {
        active_.erase(it);
    }
}

void TouchDispatcher::continued(const InputEvent& event) {
    auto it = active_.find(event.touchId);
    if (it == active_.end()) {
        return;
    }
    RefPtr<Touch> touch = it->second.touch;
    // Copied because the entry is erased below when the finger lifts, and removeHandler can shrink
    // the original list during a callback.
    std::vector<TouchHandler*> claimedBy = it->second.claimedBy;
    // Moved once before the loop, so each handler sees the same previous and current points.
    touch->moveTo(event.windowPoint);
    bool finished = event.type != InputEvent::Type::TouchMoved;
    if (finished) {
        // Erased before the handlers run, so the id is already free during their callbacks.
        active_.erase(it);
    }
    for (TouchHandler* handler : claimedBy) {
        if (!stillRegistered(handler)) {
            continue;
        }
        switch (event.type) {
        case InputEvent::Type::TouchMoved:
            handler->onTouchMoved(touch.get());
            break;
        case InputEvent::Type::TouchEnded:
            handler->onTouchEnded(touch.get());
            break;
        default:
            handler->onTouchCancelled(touch.get());
            break;
        }
    }
}

} // namespace stage
