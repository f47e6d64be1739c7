#pragma once
// SCAFFOLD: replaced by its owner. The result dialog of a level attempt, won or lost.

#include "stage/Layer.h"

/// Tag of the result dialog.
constexpr int kResultDialogTag = 7777;

/// The result dialog of a level attempt, won or lost.
class GameBubbleResult : public stage::Layer {
public:
    /// A new GameBubbleResult; null when it cannot be built.
    static GameBubbleResult* create();
    bool init() override;

private:
};
