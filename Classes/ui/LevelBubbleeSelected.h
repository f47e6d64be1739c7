#pragma once
// SCAFFOLD: replaced by its owner. The level start dialog: the level, its stars and goal, and the three
// pre-level skills.

#include "stage/Layer.h"

class MainBubbleScene;

/// The level start dialog: the level, its stars and goal, and the three pre-level skills.
class LevelBubbleeSelected : public stage::Layer {
public:
    /// A new LevelBubbleeSelected; null when it cannot be built.
    static LevelBubbleeSelected* create();
    bool init() override;
    /// The menu scene that shows the map under the dialog (non-owning).
    void setMainScene(MainBubbleScene* scene) { mainScene_ = scene; }

private:
    MainBubbleScene* mainScene_ = nullptr;
};
