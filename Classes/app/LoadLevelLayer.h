#pragma once
// The loading scene's layer: two seconds of the loading picture between the level map and a level.
// It takes every finger and ignores the keys meanwhile; at the end it goes where the shared state's
// gift-or-game flag says (the level map or a level) and clears the flag.

#include "stage/Layer.h"
#include "stage/Menu.h"
#include "stage/RefPtr.h"
#include "stage/Scene.h"

/// The loading scene's layer.
class LoadLevelLayer : public stage::Layer {
public:
    /// A new LoadLevelLayer; null when it cannot be built.
    static LoadLevelLayer* create();
    bool init() override;
    /// A new scene holding a new loading layer: how every change between the map and a level starts.
    static stage::Scene* scene();

    /// Shows the loading picture and starts the ticks.
    void onEnter() override;
    /// One tick of 0.1 s; the 20th leaves for the level map or a level.
    void callVideo(float dt);
    /// Every finger is taken and ignored.
    bool onTouchBegan(stage::Touch* touch) override;
    /// Ignored while loading.
    void keyBackClicked() override;
    /// Takes every finger before anything else: priority -128, swallowing.
    void registerWithTouchDispatcher() override;
    /// Stops the ticks.
    void onExit() override;

    /// The empty menu the loading picture holds.
    stage::Menu* getMenuButton() const { return menuButton_.get(); }
    /// Retains menu as the menu button.
    void setMenuButton(stage::Menu* menu) { menuButton_ = stage::RefPtr<stage::Menu>(menu); }
    /// Ticks so far.
    int getLoadNum() const { return loadNum_; }
    void setLoadNum(int ticks) { loadNum_ = ticks; }

private:
    stage::RefPtr<stage::Menu> menuButton_;
    int loadNum_ = 0;
};
