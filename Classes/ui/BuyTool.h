#pragma once
// SCAFFOLD: replaced by its owner. The skill purchase dialog: three packs of one skill for coins.

#include "stage/Layer.h"

/// The skill purchase dialog: three packs of one skill for coins.
class BuyTool : public stage::Layer {
public:
    /// A new BuyTool; null when it cannot be built.
    static BuyTool* create();
    bool init() override;

private:
};
