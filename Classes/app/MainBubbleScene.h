#pragma once
// SCAFFOLD: replaced by its owner. The menu scene's layer: loads the shared assets behind a loading picture,
// then shows the start screen or the level map and hosts their dialogs.

#include "app/UiDelegate.h"
#include "stage/Layer.h"
#include "stage/Scene.h"

/// Tag of the menu scene's layer in the running scene.
constexpr int kMainBubbleSceneTag = 42;

/// The menu scene's layer: loads the shared assets behind a loading picture, then shows the start screen or
/// the level map and hosts their dialogs.
class MainBubbleScene : public stage::Layer, public UiDelegate {
public:
    /// A new MainBubbleScene; null when it cannot be built.
    static MainBubbleScene* create();
    bool init() override;
    /// A new scene holding a new menu layer that shows firstScreen (0 start screen, 1 level map) after
    /// loading.
    static stage::Scene* scene(int firstScreen);
    void removeThisNode(int tag, stage::Node* sender) override;

private:
};
