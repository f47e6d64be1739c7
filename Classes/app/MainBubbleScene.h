#pragma once
// The menu scene's layer: loads the shared assets behind a loading picture, then shows the start
// screen or the level map and hosts their dialogs. The screens ask it for what they need through
// the tags of their buttons and dialogs (removeThisNode).

#include "data/Scenes.h"
#include "stage/Layer.h"
#include "stage/Scene.h"
#include "ui/UiDelegate.h"

class FreeCoinsBubbleLayer;
class Giftbox;
class LevelShooterLayer;
class Welcome;

/// What the screens ask the menu scene for (the tags they hand to removeThisNode).
namespace menu_request {
constexpr int kMapBack = 1981;         ///< the level map's back button: back to the start screen
constexpr int kMapCoins = 1982;        ///< the level map's coins button: open the free-coins dialog
constexpr int kPurchaseCoins = 199982; ///< the skill purchase's coins button: the same
constexpr int kFreeCoinsClosed = 3003; ///< the free-coins dialog closed
constexpr int kWelcomePlay = 19991;    ///< the start screen's play button: on to the level map
} // namespace menu_request

/// Z-order of the free-coins dialog in the menu scene.
constexpr int kFreeCoinsZOrder = 35;

/// The menu scene's layer.
class MainBubbleScene : public stage::Layer, public UiDelegate {
public:
    /// A new scene holding a new menu layer that shows firstScreen (kFirstScreenWelcome or
    /// kFirstScreenLevelMap; anything else shows nothing) after loading.
    static stage::Scene* scene(int firstScreen);
    /// A new menu layer for firstScreen; null when it cannot be built.
    static MainBubbleScene* create(int firstScreen);
    using Layer::init;
    /// Shows the loading picture and schedules the loading (after 0.2 s) and its check (every 0.1 s).
    bool init(int firstScreen);

    /// The loading timer: doLoadJson().
    void loadJson(float dt);
    /// The loading itself: loadSharedAssets(), then marks the loading done.
    void doLoadJson();
    /// Loads the item tables once, registers their animation files and the board's, and starts the
    /// music: what any screen of the game needs (a launch straight into a level calls it itself).
    static void loadSharedAssets();
    /// Once the loading is done: stops the timers, removes the loading picture and shows the first
    /// screen.
    void loadFinishedCall(float dt);
    /// Shows screen (kFirstScreenWelcome or kFirstScreenLevelMap; anything else shows nothing).
    void initCurrentUi(int screen);

    /// The back key: the host's back on the start screen, a step back from the level map, nothing
    /// while the free-coins dialog is open.
    void keyBackClicked() override;
    /// Carries out the request tag of sender (see menu_request); other tags change nothing.
    void removeThisNode(int tag, stage::Node* sender) override;
    /// Leaving the scene: the parsed layouts and the unused textures go.
    void onExit() override;

    /// The start screen while it is shown (non-owning), else null.
    Welcome* getWelcome() const { return welcome_; }
    /// The level map while it is shown (non-owning), else null.
    LevelShooterLayer* getLevelMap() const { return levelMap_; }
    /// The free-coins dialog while it is open (non-owning), else null.
    FreeCoinsBubbleLayer* getFreeCoins() const { return freeCoins_; }
    /// True once the shared assets are loaded.
    bool isLoaded() const { return loaded_; }
    /// The screen shown after loading.
    int getFirstScreen() const { return firstScreen_; }

private:
    void showWelcome();
    void showLevelMap();
    void openFreeCoins();
    bool isFreeCoinsOpen() const;
    static void removeSender(stage::Node* sender);
    /// The gift box on the running scene, or null.
    static Giftbox* openGiftbox();

    Welcome* welcome_ = nullptr;
    LevelShooterLayer* levelMap_ = nullptr;
    FreeCoinsBubbleLayer* freeCoins_ = nullptr;
    bool loaded_ = false;
    int firstScreen_ = kFirstScreenWelcome;
};
