#pragma once
// The page's pointer, touch and key input as the framework's events. The mouse and each touch get
// the lowest finger id from 0 that no other finger holds, as on a phone, whose first finger is 0:
// the game aims only with finger 0, so a phone's browser must not number its first touch 1. Points
// arrive in the page's CSS pixels and are mapped onto the frame through the canvas's box. The back
// key is Escape or the browser's back button (the page keeps one history entry of its own to catch
// it). Hiding the tab cancels every finger, since their releases would never arrive.

#include "stage/Backend.h"

#include <cstdint>
#include <vector>

namespace stage {

/// Where the canvas lies on the page, in CSS pixels.
struct CanvasBox {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

/// Turns page input into the framework's events; the browser's callbacks feed it.
class WebInput {
public:
    /// Input for frames of frameSize pixels.
    explicit WebInput(Size frameSize) : frameSize_(frameSize) {}

    /// The point (CSS pixels from the page's top-left) on a frame shown in box.
    Vec2 toFrame(const CanvasBox& box, float clientX, float clientY) const;

    /// The left mouse button went down, moved or up at a frame point.
    void mouseDown(Vec2 at);
    void mouseMove(Vec2 at);
    void mouseUp(Vec2 at);
    /// A touch (the browser's identifier) began, moved, ended or was cancelled at a frame point.
    void touchBegan(long identifier, Vec2 at);
    void touchMoved(long identifier, Vec2 at);
    void touchEnded(long identifier, Vec2 at, bool cancelled);
    /// The back key (Escape, the browser's back) or the menu key.
    void key(InputEvent::Type type);
    /// The tab was hidden (every finger is cancelled) or shown again.
    void visibility(bool hidden);

    /// Moves the events that arrived since the last call to out.
    void drain(std::vector<InputEvent>& out);

private:
    struct Finger {
        long identifier; // the browser's touch identifier, or kMouse
        int touchId;
        Vec2 at;
    };
    static constexpr long kMouse = -1; // browsers number touches from 0 up
    void began(long identifier, Vec2 at);
    void moved(long identifier, Vec2 at);
    void ended(long identifier, Vec2 at, InputEvent::Type type);

    Size frameSize_;
    std::vector<Finger> fingers_;
    std::vector<InputEvent> pending_;
};

} // namespace stage
