#pragma once
// Fingers for tests that run on the null backend: each call queues one touch event and runs the
// frame (1/60 s) that delivers it, the way a player's finger reaches the game.

#include "stage/Director.h"
#include "stage/backend/null/NullBackend.h"

namespace testsupport {

/// Touch helpers for a test fixture to inherit; the director must be running on a NullBackend.
class TouchSender {
public:
    /// Queues one event of finger id at point and runs the frame that delivers it.
    static void sendTouch(stage::InputEvent::Type type, stage::Vec2 point, int id = 0) {
        stage::Director& director = stage::Director::getInstance();
        dynamic_cast<stage::NullBackend&>(director.getBackend())
            .queueEvent(stage::InputEvent{type, id, point});
        director.mainLoopWithDelta(1.0f / 60.0f);
    }
    /// Puts finger id down at point.
    static void press(stage::Vec2 point, int id = 0) {
        sendTouch(stage::InputEvent::Type::TouchBegan, point, id);
    }
    /// Moves finger id to point.
    static void drag(stage::Vec2 point, int id = 0) {
        sendTouch(stage::InputEvent::Type::TouchMoved, point, id);
    }
    /// Lifts finger id at point.
    static void lift(stage::Vec2 point, int id = 0) {
        sendTouch(stage::InputEvent::Type::TouchEnded, point, id);
    }
    /// The system takes finger id away at point (a call coming in, say).
    static void cancel(stage::Vec2 point, int id = 0) {
        sendTouch(stage::InputEvent::Type::TouchCancelled, point, id);
    }
    /// Presses and lifts at point, one frame each.
    static void tap(stage::Vec2 point, int id = 0) {
        press(point, id);
        lift(point, id);
    }
};

} // namespace testsupport
