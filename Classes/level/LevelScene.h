#pragma once
// What the level controller needs of the scene it plays in, so that it never names the application
// shell's level scene (GameBubbleScene, which implements this).

namespace stage {
class Sprite;
}

/// The scene a level controller plays in.
class LevelScene {
public:
    virtual ~LevelScene() = default;
    /// The node where the controller places combo effects (non-owning; null: none).
    virtual stage::Sprite* getEffectsNode() const = 0;
};
