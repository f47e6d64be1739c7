/*
 * Carries each SDL event through one switch into zero or more entries appended to out, in the
 * order they should be read. Between calls it remembers whether the left button is held and which
 * fingers are down, and motion or release without a matching press is dropped. Positions all pass
 * through toFrame, which uses the latest window size, so a resize affects later events and leaves
 * stored points as they were.
 */
#include "stage/backend/sdl/SdlInput.h"

#include <SDL.h>
#include <algorithm>

namespace stage {

namespace {
// Finger ids start at 1, so the mouse can never share an id with a touch.
constexpr int kMouseFinger = 0;
}

SdlInput::SdlInput(Size frameSize, Size windowSize) : frameSize_(frameSize), windowSize_(windowSize) {}

// With a 400x300 frame in a 1000x600 window, scale is min(2.5, 2) = 2, left is 100 and top is 0,
// so window point (300, 150) becomes x 100, yDown 75 and y 225. Points over the side bars are not
// clamped: window x 0 gives -50.
Vec2 SdlInput::toFrame(float windowX, float windowY) const {
    // An empty window or frame would make the scale zero or divide by zero, so the point is only
    // flipped, not scaled.
    if (windowSize_.width <= 0 || windowSize_.height <= 0 || frameSize_.width <= 0 ||
        frameSize_.height <= 0) {
        return {windowX, frameSize_.height - windowY};
    }
    float scale = std::min(windowSize_.width / frameSize_.width, windowSize_.height / frameSize_.height);
    float left = (windowSize_.width - frameSize_.width * scale) * 0.5f;
    float top = (windowSize_.height - frameSize_.height * scale) * 0.5f;
    float x = (windowX - left) / scale;
    float yDown = (windowY - top) / scale;
    return {x, frameSize_.height - yDown};
}

int SdlInput::idForFinger(std::int64_t finger) const {
    for (const Finger& f : fingers_) {
        if (f.sdlId == finger) {
            return f.touchId;
        }
    }
    return -1;
}

// Each touch is cancelled at its last known point. Clearing the state makes a late release find
// nothing to end, and a second call in a row adds nothing.
void SdlInput::cancelAll(std::vector<InputEvent>& out) {
    if (mouseDown_) {
        out.push_back({InputEvent::Type::TouchCancelled, kMouseFinger, mouseAt_});
        mouseDown_ = false;
    }
    for (const Finger& f : fingers_) {
        out.push_back({InputEvent::Type::TouchCancelled, f.touchId, f.at});
    }
    fingers_.clear();
}

void SdlInput::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
    case SDL_QUIT:
        out.push_back({InputEvent::Type::Quit, 0, {}});
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            setWindowSize({static_cast<float>(event.window.data1), static_cast<float>(event.window.data2)});
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                   event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            // A finger held while the window loses focus would never see its release.
            cancelAll(out);
            // Added after the cancellations, so a reader taking events in order sees the touches
            // finish first.
            out.push_back({InputEvent::Type::EnterBackground, 0, {}});
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   event.window.event == SDL_WINDOWEVENT_RESTORED) {
            out.push_back({InputEvent::Type::EnterForeground, 0, {}});
        }
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        cancelAll(out);
        out.push_back({InputEvent::Type::EnterBackground, 0, {}});
        break;
    case SDL_APP_WILLENTERFOREGROUND:
        out.push_back({InputEvent::Type::EnterForeground, 0, {}});
        break;
    case SDL_KEYDOWN:
        if (event.key.repeat) {
            break;
        }
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
            out.push_back({InputEvent::Type::BackKey, 0, {}});
        } else if (event.key.keysym.sym == SDLK_MENU || event.key.keysym.sym == SDLK_F1 ||
                   event.key.keysym.sym == SDLK_APPLICATION) {
            out.push_back({InputEvent::Type::MenuKey, 0, {}});
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID; taking those too would
        // count one finger twice. The mouseDown_ test stops a second press from beginning touch 0
        // again.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_) {
            break;
        }
        mouseDown_ = true;
        mouseAt_ = toFrame(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        out.push_back({InputEvent::Type::TouchBegan, kMouseFinger, mouseAt_});
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) {
            break;
        }
        mouseAt_ = toFrame(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        out.push_back({InputEvent::Type::TouchMoved, kMouseFinger, mouseAt_});
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
            !mouseDown_) {
            break;
        }
        mouseDown_ = false;
        mouseAt_ = toFrame(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        out.push_back({InputEvent::Type::TouchEnded, kMouseFinger, mouseAt_});
        break;
    case SDL_FINGERDOWN: {
        if (idForFinger(event.tfinger.fingerId) >= 0) {
            break;
        }
        int id = 1; // the lowest id no finger holds, so ids stay small like a phone's
        // With ids 1 and 3 held, the new finger gets 2.
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [id](const Finger& f) { return f.touchId == id; })) {
            ++id;
        }
        // SDL gives finger positions as fractions of the window, so 0.5 in a window 1000 wide is
        // 500 before mapping.
        Vec2 at = toFrame(event.tfinger.x * windowSize_.width, event.tfinger.y * windowSize_.height);
        fingers_.push_back({event.tfinger.fingerId, id, at});
        out.push_back({InputEvent::Type::TouchBegan, id, at});
        break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        auto it = std::find_if(fingers_.begin(), fingers_.end(),
                               [&](const Finger& f) { return f.sdlId == event.tfinger.fingerId; });
        // A finger dropped by cancelAll may still move or lift; it stays silent until it goes down
        // again.
        if (it == fingers_.end()) {
            break;
        }
        it->at = toFrame(event.tfinger.x * windowSize_.width, event.tfinger.y * windowSize_.height);
        bool lifted = event.type == SDL_FINGERUP;
        out.push_back(
            {lifted ? InputEvent::Type::TouchEnded : InputEvent::Type::TouchMoved, it->touchId, it->at});
        // Erasing invalidates the iterator, so it must follow the event built from it; from here
        // the id is free for reuse.
        if (lifted) {
            fingers_.erase(it);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace stage
