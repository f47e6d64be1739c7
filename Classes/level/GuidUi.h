#pragma once
// SCAFFOLD: replaced by its owner. The tutorial overlay shown over the board in the levels that have guide
// pages.

#include "stage/Layer.h"

/// Tag of the tutorial overlay inside the level controller.
constexpr int kGuidUiTag = 888999;

/// The tutorial overlay shown over the board in the levels that have guide pages.
class GuidUi : public stage::Layer {
public:
    /// A new overlay for the profile's current level; null when its layout cannot be loaded.
    static GuidUi* create();
    bool init() override;
};
