#include "stage/backend/web/WebInput.h"

#include <algorithm>

namespace stage {

namespace {
constexpr int kMouseFinger = 0;
}

Vec2 WebInput::toFrame(const CanvasBox& box, float clientX, float clientY) const {
    if (box.width <= 0 || box.height <= 0) {
        return {clientX, frameSize_.height - clientY};
    }
    const float x = (clientX - box.left) * frameSize_.width / box.width;
    const float yDown = (clientY - box.top) * frameSize_.height / box.height;
    return {x, frameSize_.height - yDown};
}

void WebInput::mouseDown(Vec2 at) {
    if (mouseDown_) {
        return;
    }
    mouseDown_ = true;
    mouseAt_ = at;
    pending_.push_back({InputEvent::Type::TouchBegan, kMouseFinger, at});
}

void WebInput::mouseMove(Vec2 at) {
    if (!mouseDown_) {
        return;
    }
    mouseAt_ = at;
    pending_.push_back({InputEvent::Type::TouchMoved, kMouseFinger, at});
}

void WebInput::mouseUp(Vec2 at) {
    if (!mouseDown_) {
        return;
    }
    mouseDown_ = false;
    mouseAt_ = at;
    pending_.push_back({InputEvent::Type::TouchEnded, kMouseFinger, at});
}

void WebInput::touchBegan(long identifier, Vec2 at) {
    if (std::any_of(fingers_.begin(), fingers_.end(),
                    [&](const Finger& f) { return f.identifier == identifier; })) {
        return;
    }
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.touchId == id; })) {
        ++id;
    }
    fingers_.push_back({identifier, id, at});
    pending_.push_back({InputEvent::Type::TouchBegan, id, at});
}

void WebInput::touchMoved(long identifier, Vec2 at) {
    for (Finger& f : fingers_) {
        if (f.identifier == identifier) {
            f.at = at;
            pending_.push_back({InputEvent::Type::TouchMoved, f.touchId, at});
        }
    }
}

void WebInput::touchEnded(long identifier, Vec2 at, bool cancelled) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.identifier == identifier; });
    if (it == fingers_.end()) {
        return;
    }
    pending_.push_back(
        {cancelled ? InputEvent::Type::TouchCancelled : InputEvent::Type::TouchEnded, it->touchId, at});
    fingers_.erase(it);
}

void WebInput::key(InputEvent::Type type) {
    pending_.push_back({type, 0, {}});
}

void WebInput::cancelAll() {
    if (mouseDown_) {
        pending_.push_back({InputEvent::Type::TouchCancelled, kMouseFinger, mouseAt_});
        mouseDown_ = false;
    }
    for (const Finger& f : fingers_) {
        pending_.push_back({InputEvent::Type::TouchCancelled, f.touchId, f.at});
    }
    fingers_.clear();
}

void WebInput::visibility(bool hidden) {
    if (hidden) {
        cancelAll();
        pending_.push_back({InputEvent::Type::EnterBackground, 0, {}});
    } else {
        pending_.push_back({InputEvent::Type::EnterForeground, 0, {}});
    }
}

void WebInput::drain(std::vector<InputEvent>& out) {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

} // namespace stage
