#pragma once
// SCAFFOLD: replaced by its owner. The rating prompt at the end of a level.

#include "stage/Layer.h"

/// The rating prompt at the end of a level.
class FiveBubbleStar : public stage::Layer {
public:
    /// A new FiveBubbleStar; null when it cannot be built.
    static FiveBubbleStar* create();
    bool init() override;

private:
};
