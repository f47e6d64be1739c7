#pragma once
// Turns SDL's events into the framework's input events: the left mouse button is finger 0, touch
// fingers get small ids from 1 up (reused once lifted), Escape (and Android's back) is the back key,
// Menu and F1 are the menu key, closing the window is Quit; a minimised or unfocused window (or a
// phone's app leaving the screen) is the background, a restored or focused one the foreground. Points are
// mapped from the window, where the frame is shown fitted and centred, to frame pixels with y up.

#include "stage/Backend.h"
#include "stage/Geometry.h"

#include <cstdint>
#include <utility>
#include <vector>

union SDL_Event;

namespace stage {

/// The input half of the SDL backend.
class SdlInput {
public:
    /// Input for frames of frameSize pixels shown in a window of windowSize (window units).
    SdlInput(Size frameSize, Size windowSize);

    /// Appends what event means to out (often nothing).
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);
    /// The window was resized.
    void setWindowSize(Size windowSize) { windowSize_ = windowSize; }

private:
    Vec2 toFrame(float windowX, float windowY) const;
    int idForFinger(std::int64_t finger) const;
    void cancelAll(std::vector<InputEvent>& out);

    Size frameSize_;
    Size windowSize_;
    bool mouseDown_ = false;
    Vec2 mouseAt_;
    struct Finger {
        std::int64_t sdlId;
        int touchId;
        Vec2 at;
    };
    std::vector<Finger> fingers_;
};

} // namespace stage
