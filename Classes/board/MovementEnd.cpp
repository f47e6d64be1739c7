/*
 * Plays armature movements and runs a follow-up once at a movement's end. playMovement starts the
 * movement and tells whether it took; playThen then hangs a one-shot callback on the armature's
 * animation, and playThenIdle is playThen with a follow-up that starts the idle.
 */
#include "board/MovementEnd.h"

#include "stage/armature/Armature.h"

bool playMovement(stage::Armature* armature, const std::string& movement) {
    if (!armature) {
        return false;
    }
    armature->getAnimation()->play(movement);
    // A movement that did not start shows up as a different current ID.
    return armature->getAnimation()->getCurrentMovementID() == movement;
}

bool isMovementEnd(int eventType) {
    const auto type = static_cast<stage::MovementEventType>(eventType);
    return type == stage::MovementEventType::Complete || type == stage::MovementEventType::LoopComplete;
}

bool playThen(stage::Armature* armature, const std::string& movement,
              std::function<void(stage::Armature*)> then) {
    if (!playMovement(armature, movement)) {
        return false;
    }
    armature->getAnimation()->setMovementEventCallFunc(
        [then = std::move(then)](stage::Armature* a, stage::MovementEventType type, const std::string&) {
            if (!isMovementEnd(static_cast<int>(type))) {
                return;
            }
            // Keep the function alive while it runs: clearing the callback destroys this lambda.
            auto call = then;
            // Cleared before the call, not after: the follow-up may itself use playThen, and
            // clearing afterwards would wipe the callback it has just set.
            a->getAnimation()->setMovementEventCallFunc(nullptr);
            if (call) {
                call(a);
            }
        });
    return true;
}

bool playThenIdle(stage::Armature* armature, const std::string& movement, const std::string& idle) {
    return playThen(armature, movement, [idle](stage::Armature* a) { a->getAnimation()->play(idle); });
}
