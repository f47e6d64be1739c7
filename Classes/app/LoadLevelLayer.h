#pragma once
// SCAFFOLD: replaced by its owner. The loading scene's layer: two seconds of the loading picture between the
// level map and a level.

#include "stage/Layer.h"
#include "stage/Scene.h"

/// The loading scene's layer: two seconds of the loading picture between the level map and a level.
class LoadLevelLayer : public stage::Layer {
public:
    /// A new LoadLevelLayer; null when it cannot be built.
    static LoadLevelLayer* create();
    bool init() override;
    /// A new scene holding a new loading layer: how every change between the map and a level starts.
    static stage::Scene* scene();

private:
};
