#pragma once
// The offers and coin overlays live above whatever scene runs and reach the rest of the game only
// through the running scene's tags: the level controller inside the level scene, or the menu
// scene's layer with the level map and its dialogs.

class GameBubbleshooterLayer;
namespace stage {
class Node;
} // namespace stage

/// The level controller of the running level scene (running scene, tag 41, tag 39), or null.
GameBubbleshooterLayer* runningLevelController();
/// The menu scene's layer in the running scene (tag 42), or null.
stage::Node* runningMenuLayer();
