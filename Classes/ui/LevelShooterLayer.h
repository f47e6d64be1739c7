#pragma once
// SCAFFOLD: replaced by its owner. The level map: one row per level, the top bar with the coins, and the way
// into a level.

#include "stage/Layer.h"

class MainBubbleScene;
class UiDelegate;

/// Tag of the level map inside the menu scene's layer.
constexpr int kLevelMapTag = 40;

/// The level map: one row per level, the top bar with the coins, and the way into a level.
class LevelShooterLayer : public stage::Layer {
public:
    /// A new LevelShooterLayer; null when it cannot be built.
    static LevelShooterLayer* create();
    bool init() override;
    /// The menu scene that shows the map (non-owning).
    void setMainScene(MainBubbleScene* scene) { mainScene_ = scene; }
    /// The menu scene's side of the top bar's buttons (non-owning; null: the buttons close the map).
    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }
    /// Removes the open level start dialog and says true, or says false when none is open.
    bool closelayer(stage::Ref* sender);
    /// Shows the coin balance and the free-coins button as the host allows.
    void refreshShow();
    /// A coin pack was credited (sender null: with the coin animation), then refreshShow().
    void refreshShow(stage::Ref* sender);

private:
    MainBubbleScene* mainScene_ = nullptr;
    UiDelegate* delegate_ = nullptr;
};
