#pragma once
// The level scene's layer: the physics world, the background, the side bars of wide screens, the
// effects node and the level controller. It forwards the frame, the touches and the back key to the
// controller.

#include "data/Scenes.h"
#include "level/LevelScene.h"
#include "stage/Layer.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"

#include <memory>

class b2World;
class GameBubbleshooterLayer;

/// The level scene's layer; one per attempt.
class GameBubbleScene : public stage::Layer, public LevelScene {
public:
    /// A new scene holding a new level layer for the profile's current level (reports the level
    /// start); the menu scene on the level map instead when the level cannot be opened.
    static stage::Scene* scene();
    /// A new level layer for the profile's current level; null when it cannot be built.
    static GameBubbleScene* create();
    bool init() override;

    /// Creates the physics world the board steps, for the board to own.
    [[nodiscard]] std::unique_ptr<b2World> initWord();
    /// One frame: the controller (which steps the board), then the queued pop sound.
    void update(float dt) override;

    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    void keyBackClicked() override;
    /// Takes every finger first: priority 0, swallowing.
    void registerWithTouchDispatcher() override;

    /// The level controller (non-owning; a child of this layer).
    GameBubbleshooterLayer* getGameLayer() const { return gameLayer_; }
    /// The physics world (non-owning: the board owns it once created).
    b2World* getWorld() const { return world_; }
    /// The node where the controller places combo effects (non-owning).
    stage::Sprite* getEffectsNode() const override { return effectsNode_; }

private:
    void addBackground();
    void addSideBars();

    GameBubbleshooterLayer* gameLayer_ = nullptr;
    b2World* world_ = nullptr;
    stage::Sprite* effectsNode_ = nullptr;
};
