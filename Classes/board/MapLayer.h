#pragma once
// The board of one level attempt: the field with its grid, the physics world with its fixed
// bodies and contact routing, the launcher with its two ready bubbles, the aim line, and the parts
// that run the rules, the scrolling and the bottom field. The level controller creates it, hands it
// the player's touches and runs its frame step.

#include "board/BoardDelegate.h"
#include "board/BubbleGrid.h"
#include "board/Launcher.h"
#include "stage/Layer.h"

#include <box2d/box2d.h>
#include <memory>
#include <vector>

namespace stage {
class Sprite;
class Touch;
} // namespace stage
class Bubble;
class ContactListener;
class DownBubbleLayer;
class LevelScene;
class LineContainer;
class MoveBubbleLayer;
class RemoveBubbleLogic;

/// Z-order of the bubbles in the bubble container.
constexpr int kGridBubbleZOrder = 5000;

/// The board layer.
class MapLayer : public stage::Layer {
public:
    /// A board for level, owning world (deleted with the board, or at once when the board cannot
    /// be built); null when the board cannot be built.
    static MapLayer* create(int level, LevelScene* scene, std::unique_ptr<b2World> world);
    using Layer::init;
    virtual bool init(int level, LevelScene* scene, std::unique_ptr<b2World> world);
    MapLayer();
    ~MapLayer() override;

    /// Loads the pictures a pop needs once the previous screen has let go of its own, so that a
    /// level's first pop decodes nothing.
    void onEnter() override;
    /// The frame step: physics, body pass, shot checks, scrolling, rules, aim line, launcher.
    void update(float dt) override;
    /// Aiming starts; false leaves the finger to others (second finger, or the field scrolls while
    /// a bubble moves).
    bool onTouchBegan(stage::Touch* touch) override;
    /// The aim follows the finger.
    void onTouchMoved(stage::Touch* touch) override;
    /// Fires, or swaps the ready bubbles when released on the launcher.
    void onTouchEnded(stage::Touch* touch) override;

    // The launcher (see Launcher).
    /// Creates the two ready bubbles.
    void initReadyBubble() { launcher_.initReadyBubble(); }
    /// Starts the refill after a shot.
    void createReadyBubble() { launcher_.createReadyBubble(); }
    /// The per-frame part of the refill.
    void upReadyBubble(float dt) { launcher_.upReadyBubble(dt); }
    /// Starts a swap of the ready bubbles.
    void exchangeReadyBubble() { launcher_.exchangeReadyBubble(); }
    /// The per-frame part of the swap, and the pinning of the ready bubbles' pictures.
    void upExchangeReadyBubble(float dt) { launcher_.upExchangeReadyBubble(dt); }
    /// A launcher move reached its slot: the moved bubble shows its launcher animation.
    void movecallBack(stage::Node* node);
    /// A launcher move ended: the bubble stops counting as moving and waits 0.2 s.
    void moveEndcallBack(stage::Node* node);
    Launcher& launcher() { return launcher_; }
    const Launcher& launcher() const { return launcher_; }

    /// Builds the bottom field (at the end of the intro).
    void initDownLayer();
    void SetGameScene(LevelScene* scene) { scene_ = scene; }
    LevelScene* getGameScene() const { return scene_; }
    /// Creates the contact listener, the anchors, the top bar and its weld.
    void initBox2d();
    /// Creates the walls (once the intro has ended).
    void setBroundBox();

    // The grid.
    /// Centre of a cell in physics space (field offset included).
    stage::Vec2 getPosByRowAndCol(int row, int col) const { return grid_.cellPosition(row, col); }
    /// Centre of a cell as drawn in the bubble container (which the scrolling moves by the offset).
    stage::Vec2 getDrawnPosByRowAndCol(int row, int col) const;
    /// Gives bubble its full-size body hanging at cell, adds it to the bubble container and enters it
    /// on the grid and in the bubble list.
    void addGridBubble(Bubble* bubble, RowCol cell);
    /// The empty cell nearest to (x, y), as (width = row, height = column).
    stage::Size GetRowColByPos(int x, int y) const { return grid_.nearestEmptyCell(x, y); }
    /// Whether (x, y) keeps clear of the hanging bubbles (the aim line stops where it does not).
    bool GetRowColIsNullByPos(int x, int y) const;
    /// What the aim keeps clear of: the pictures of the hanging bubbles (air bubbles let it through)
    /// and the ring cells around gems and multi-part bubbles, in board space.
    std::vector<stage::Vec2> getAimObstacles() const;
    /// Whether (x, y) is kClearanceRadius or more from every one of obstacles.
    static bool isClearOf(const std::vector<stage::Vec2>& obstacles, int x, int y);
    /// The launcher slots: 1 the next shot, 2 the waiting bubble, 10 the shot counter; else (0, 0).
    stage::Vec2 getReadyPos(int slot) const;
    BubbleGrid& grid() { return grid_; }
    const BubbleGrid& grid() const { return grid_; }
    float getFieldOffset() const { return grid_.getFieldOffset(); }
    void setFieldOffset(float offset) { grid_.setFieldOffset(offset); }
    /// The cell the current shot attaches to, as (width = row, height = column); (-1, -1) at first.
    stage::Size getAttachCell() const { return attachCell_; }
    void setAttachCell(const stage::Size& cell) { attachCell_ = cell; }
    /// The attach cell becomes the empty cell nearest to node's position (truncated).
    void setAttachCellFromNode(const stage::Node* node);

    // The parts.
    b2World* getWorld() const { return world_.get(); }
    b2Body* getGridAnchor() const { return gridAnchor_; }
    b2Body* getLauncherAnchor() const { return launcherAnchor_; }
    b2Body* getTopBar() const { return topBar_; }
    ContactListener* getContactListener() const { return contactListener_.get(); }
    RemoveBubbleLogic* getRuleLogic() const { return ruleLogic_; }
    MoveBubbleLayer* getMoveLayer() const { return moveLayer_; }
    DownBubbleLayer* getDownLayer() const { return downLayer_; }
    LineContainer* getLineContainer() const { return lineContainer_; }
    stage::Layer* getBubbleContainer() const { return bubbleContainer_; }
    stage::Sprite* getLauncherSprite() const { return launcherSprite_; }

    /// The level controller (a silent stand-in until one is set).
    BoardDelegate& delegate() const { return *delegate_; }
    /// Sets who hears the board's reports; null restores the silent stand-in.
    void setDelegate(BoardDelegate* delegate);
    int getLevel() const { return level_; }
    /// The level's goal kind (0 tiles, 1 bubbles of a type, 2 gems).
    int getGoalKind() const { return goalKind_; }
    /// How far the board is shifted right to centre the playing area between side bars.
    float getSideBarShift() const { return sideBarShift_; }
    /// Where the board's origin is drawn on the screen: the side bars' shift and, on that layout,
    /// the drop that keeps the field's upper rows clear of the top panel. Board point + origin =
    /// screen point.
    stage::Vec2 getBoardOrigin() const { return getPosition(); }
    /// The lower edge of the level's top panel in board space, where the panel is seen over the
    /// board as it is drawn: the aim line stops, a fireball leaves and the field's top may sink
    /// below it by fixed margins.
    [[nodiscard]] float getPanelBottom() const;
    /// The width of the playing area (720 with side bars, else the visible width).
    float getPlayAreaWidth() const { return playAreaWidth_; }

    // Flags.
    /// The intro is over and the launcher is loaded; touches count from now on.
    bool getIsSetUpFinished() const { return setUpFinished_; }
    void setIsSetUpFinished(bool v) { setUpFinished_ = v; }
    /// The completion sequence started: no firing, no swapping, every bubble shown.
    bool getIsLevelCompleted() const { return levelCompleted_; }
    void setIsLevelCompleted(bool v) { levelCompleted_ = v; }
    /// Some bubble with a body was in flight at the last body pass.
    bool getBubblesMoving() const { return bubblesMoving_; }

    void forgetWorldEverywhere();
    bool canAim() const;
    stage::Vec2 touchPoint(const stage::Touch* touch) const;
    void updateAim(const stage::Vec2& point);
    bool tryFire(const stage::Vec2& point);
    bool touchOnLauncher(const stage::Vec2& point) const;
    void trySwap();

    int level_ = 0;
    int goalKind_ = 0;
    bool bubblesMoving_ = false;
    BubbleGrid grid_;
    Launcher launcher_;
    std::unique_ptr<b2World> world_;
    b2Body* gridAnchor_ = nullptr;
    b2Body* launcherAnchor_ = nullptr;
    b2Body* topBar_ = nullptr;
    std::unique_ptr<ContactListener> contactListener_;
    stage::Sprite* launcherSprite_ = nullptr;
    RemoveBubbleLogic* ruleLogic_ = nullptr;
    MoveBubbleLayer* moveLayer_ = nullptr;
    LevelScene* scene_ = nullptr;
    DownBubbleLayer* downLayer_ = nullptr;
    LineContainer* lineContainer_ = nullptr;
    stage::Size attachCell_{-1.0f, -1.0f};
    bool setUpFinished_ = false;
    bool levelCompleted_ = false;
    stage::Layer* bubbleContainer_ = nullptr;
    BoardDelegate* delegate_;
    float sideBarShift_ = 0.0f;
    float playAreaWidth_ = 720.0f;
    bool wallsBuilt_ = false;
};
