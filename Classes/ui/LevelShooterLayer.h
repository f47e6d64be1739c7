#pragma once
// The level map: one row per level, level 1 at the top, opened on the block of six rows that holds
// the level to continue with; the top bar with the coins, the way back and the free coins; and the
// way into a level: a level button opens the level start dialog, whose start button goes on to the
// level (through the gift box above level 5).

#include "stage/Layer.h"
#include "stage/RefPtr.h"
#include "stage/TableView.h"

class LevelBubbleeSelected;
class UiDelegate;

namespace stage {
class TouchGroup;
class Widget;
enum class WidgetTouchEvent;
} // namespace stage

/// Tag of the level map inside the menu scene's layer.
constexpr int kLevelMapTag = 40;

/// The level map: one row per level, the top bar with the coins, and the way into a level.
class LevelShooterLayer : public stage::Layer,
                          public stage::TableViewDataSource,
                          public stage::TableViewDelegate {
public:
    /// The top bar's layout.
    static constexpr const char* kTopBarFile = "UI/Level_UI.ExportJson";
    /// Tags of the top bar's buttons, as the menu scene knows them.
    static constexpr int kBackTag = 1981;
    static constexpr int kCoinsTag = 1982;
    static constexpr int kFreeCoinsTag = 199982;
    /// Z-orders of the top bar and of the dialogs the map opens.
    static constexpr int kTopBarZOrder = 15;
    static constexpr int kLevelStartZOrder = 18;
    static constexpr int kBuyToolZOrder = 20;
    static constexpr int kGiftZOrder = 500;
    static constexpr int kCoinAnimationZOrder = 1000;
    /// Every row's size, and the rows of one block of the list.
    static constexpr float kRowWidth = 720.0f;
    static constexpr float kRowHeight = 165.0f;
    static constexpr int kRowsPerBlock = 6;

    /// A new LevelShooterLayer; null when it cannot be built.
    static LevelShooterLayer* create();
    bool init() override;
    /// The menu scene's layer that shows the map (non-owning); the back key goes to it.
    void setMainScene(stage::Layer* scene) { mainScene_ = scene; }
    /// The menu scene's side of the top bar's buttons (non-owning; null: the buttons close the map).
    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }
    /// Removes the open level start dialog and says true, or says false when none is open.
    bool closelayer(stage::Ref* sender);
    /// Asks an open purchase dialog to close (it brings the level start dialog back) and says true,
    /// or says false when none is open: the back key's way out of it.
    bool closePurchaseDialog();
    /// Shows the coin balance and the free-coins button as the host allows.
    void refreshShow();
    /// A coin pack was credited (sender null: with the coin animation), then refreshShow().
    void refreshShow(stage::Ref* sender);

    /// The content offset (y) that opens a list of rows rows of rowHeight in a view viewHeight
    /// high on the block of block rows holding level (levelInBlock = level mod block).
    static float calculateTableCellOffsetByCellIdx(float viewHeight, float rowHeight, int rows, int block,
                                                   int level, int levelInBlock);
    /// The height of the list's view on the current screen: six rows on a 1280-high screen.
    static float tableHeight();

    /// A level button was pressed: it becomes the current level and its start dialog opens.
    void onPlay(stage::Node* item);
    /// Starts the current level: the gift box above level 5, else the loading scene.
    void goToMainScene(stage::Ref* sender);
    /// The same as goToMainScene, run by a timer when the gift is due on opening.
    void showGift(float dt);
    /// Opens the level start dialog over the map (a dialog still open is replaced).
    void addSelectedLayer();

    /// The list (a child), or null before init.
    stage::TableView* getTableView() const { return table_; }
    /// The top bar's layout group (a child), or null before init.
    stage::TouchGroup* getTopBar() const { return topBar_; }
    /// The open level start dialog, or null.
    LevelBubbleeSelected* getSelectedLayer() const;

    int numberOfCellsInTableView(stage::TableView* table) override;
    stage::Size tableCellSizeForIndex(stage::TableView* table, int idx) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int idx) override;
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;

    void onEnter() override;
    void onExit() override;
    /// The menu scene decides what the back key does on the map.
    void keyBackClicked() override;

private:
    void InitData();
    void InitBG();
    void InitTop();
    void scaleAction(stage::WidgetTouchEvent event, stage::Widget* widget);
    void btCalback(stage::Widget* widget, stage::WidgetTouchEvent event);
    void buySkill();
    void redisplayBubbleSelectedUi();
    bool hostOffersCoins() const;

    stage::Layer* mainScene_ = nullptr; // the menu scene's layer
    UiDelegate* delegate_ = nullptr;
    stage::TableView* table_ = nullptr;   // a child: the tree keeps it
    stage::TouchGroup* topBar_ = nullptr; // a child
    stage::Widget* coinLabel_ = nullptr;  // widgets of the top bar
    stage::Widget* backButton_ = nullptr;
    stage::Widget* coinsButton_ = nullptr;
    stage::Widget* freeCoinsButton_ = nullptr;
    // Held: the dialog removes itself when it starts the level or goes to the purchase dialog.
    stage::RefPtr<LevelBubbleeSelected> selected_;
};
