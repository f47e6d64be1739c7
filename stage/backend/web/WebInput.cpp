/*
 * Queues page input as framework events and keeps a list of the fingers now down. The mouse and
 * touches share began(), moved() and ended(), which look fingers up by identifier, so a move or
 * release without a matching press is dropped. Events wait in arrival order until drain() hands
 * them over.
 */
#include "stage/backend/web/WebInput.h"

#include <algorithm>

namespace stage {

Vec2 WebInput::toFrame(const CanvasBox& box, float clientX, float clientY) const {
    // A canvas without area would mean dividing by zero; the point is then only flipped, not
    // scaled.
    if (box.width <= 0 || box.height <= 0) {
        return {clientX, frameSize_.height - clientY};
    }
    // For an 800x600 frame shown 400x300 at (100, 50), the page point (300, 125) gives x = 200 * 2
    // = 400 and yDown = 75 * 2 = 150, so y = 450 from the bottom. Points off the canvas are not
    // clamped.
    const float x = (clientX - box.left) * frameSize_.width / box.width;
    const float yDown = (clientY - box.top) * frameSize_.height / box.height;
    return {x, frameSize_.height - yDown};
}

void WebInput::began(long identifier, Vec2 at) {
    if (std::any_of(fingers_.begin(), fingers_.end(),
                    [&](const Finger& f) { return f.identifier == identifier; })) {
        return;
    }
    // With ids 0 and 2 held, the next finger gets 1.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.touchId == id; })) {
        ++id;
    }
    fingers_.push_back({identifier, id, at});
    pending_.push_back({InputEvent::Type::TouchBegan, id, at});
}

void WebInput::moved(long identifier, Vec2 at) {
    for (Finger& f : fingers_) {
        if (f.identifier == identifier) {
            // Remembered because a cancel on hiding the tab comes with no point of its own.
            f.at = at;
            pending_.push_back({InputEvent::Type::TouchMoved, f.touchId, at});
        }
    }
}

void WebInput::ended(long identifier, Vec2 at, InputEvent::Type type) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.identifier == identifier; });
    if (it == fingers_.end()) {
        return;
    }
    // Queued before the erase, which invalidates the iterator.
    pending_.push_back({type, it->touchId, at});
    fingers_.erase(it);
}

void WebInput::mouseDown(Vec2 at) {
    began(kMouse, at);
}

void WebInput::mouseMove(Vec2 at) {
    moved(kMouse, at);
}

void WebInput::mouseUp(Vec2 at) {
    ended(kMouse, at, InputEvent::Type::TouchEnded);
}

void WebInput::touchBegan(long identifier, Vec2 at) {
    began(identifier, at);
}

void WebInput::touchMoved(long identifier, Vec2 at) {
    moved(identifier, at);
}

void WebInput::touchEnded(long identifier, Vec2 at, bool cancelled) {
    ended(identifier, at, cancelled ? InputEvent::Type::TouchCancelled : InputEvent::Type::TouchEnded);
}

void WebInput::key(InputEvent::Type type) {
    pending_.push_back({type, 0, {}});
}

void WebInput::visibility(bool hidden) {
    if (hidden) {
        for (const Finger& f : fingers_) {
            pending_.push_back({InputEvent::Type::TouchCancelled, f.touchId, f.at});
        }
        // Later moves or releases of these fingers find no entry and are ignored, and numbering
        // starts at 0 again.
        fingers_.clear();
        pending_.push_back({InputEvent::Type::EnterBackground, 0, {}});
    } else {
        pending_.push_back({InputEvent::Type::EnterForeground, 0, {}});
    }
}

void WebInput::drain(std::vector<InputEvent>& out) {
    // Appends, leaving what out already holds.
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

} // namespace stage
