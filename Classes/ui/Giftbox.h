#pragma once
// SCAFFOLD: replaced by its owner. The lucky gift box shown before a level above 5: a chest that gives extra
// shots.

#include "stage/Layer.h"

/// The lucky gift box shown before a level above 5: a chest that gives extra shots.
class Giftbox : public stage::Layer {
public:
    /// A new Giftbox; null when it cannot be built.
    static Giftbox* create();
    bool init() override;

private:
};
