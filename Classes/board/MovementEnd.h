#pragma once
// Waiting for an animation to end. A movement "reports" when it reaches its end (or finishes a
// pass, for a looping one); the start event that comes at once is not what the game waits for,
// or every pop would vanish before it is seen.

#include <functional>
#include <string>

namespace stage {
class Armature;
}

/// Plays movement on armature; false when there is no armature or it has no such movement.
bool playMovement(stage::Armature* armature, const std::string& movement);

/// Whether a movement event type marks the end of a movement (or of one pass of it).
bool isMovementEnd(int eventType);

/// Plays movement on armature and calls then once, at its end; false (and then is never called)
/// when there is no armature or it has no such movement.
bool playThen(stage::Armature* armature, const std::string& movement,
              std::function<void(stage::Armature*)> then);

/// Plays movement, and idle once it has ended; false when the movement does not exist.
bool playThenIdle(stage::Armature* armature, const std::string& movement, const std::string& idle);
