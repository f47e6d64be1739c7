#pragma once
// SCAFFOLD: replaced by its owner. The pause dialog: back to the map, replay, resume, and the two sound
// switches.

#include "stage/Layer.h"

class GameBubbleshooterLayer;

/// The pause dialog: back to the map, replay, resume, and the two sound switches.
class PauseBubbleGame : public stage::Layer {
public:
    /// A new PauseBubbleGame; null when it cannot be built.
    static PauseBubbleGame* create();
    bool init() override;
    /// The level controller whose pause pointer the dialog clears when it closes (non-owning).
    void setGameLayer(GameBubbleshooterLayer* layer) { gameLayer_ = layer; }

private:
    GameBubbleshooterLayer* gameLayer_ = nullptr;
};
