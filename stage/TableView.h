#pragma once
// A vertical list of cells that the finger scrolls. Rows are laid out top to bottom in index
// order; only the rows inside the view have cells, asked from the data source as they come into
// view and handed back for reuse (dequeueCell) as they leave it.
//
// The content offset is where the bottom-left corner of the list sits in the view: y runs from
// minContainerOffset (the first row at the top of the view) up to maxContainerOffset (the last
// row at the bottom). The list never scrolls past its ends, and a list shorter than the view sits
// at the top. The view ignores its anchor point for positioning, like every layer: its position
// is its bottom-left corner. Cells are given anchor (0, 0) and placed at their row's corner.
//
// Drawing: the cells are clipped to the view's rectangle (its bounding box in the window when the
// view is rotated), so rows half scrolled out end at the view's edges.
//
// Touches: the view takes a finger that goes down inside it at priority 0 without swallowing, so
// menus in the cells (at lower priorities) still see it. A finger that moves more than a few
// units drags the list; one that is lifted before that taps the cell under it.

#include "stage/Layer.h"
#include "stage/RefPtr.h"
#include "stage/TableViewCell.h"

#include <map>
#include <vector>

namespace stage {

class TableView;

/// Tells a table view what to show.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    /// How many rows the table has.
    virtual int numberOfCellsInTableView(TableView* table) = 0;
    /// The size of row idx; the table uses its height (each row is as wide as the view).
    virtual Size tableCellSizeForIndex(TableView* table, int idx) = 0;
    /// The cell showing row idx: a new one, or one taken back with table->dequeueCell().
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
};

/// Hears what happens to a table view.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    /// A finger tapped cell without dragging the list.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    /// The content offset changed (by a drag, an animation or a call).
    virtual void scrollViewDidScroll(TableView*) {}
};

/// A vertical scroll view of cells.
class TableView : public Layer {
public:
    /// Seconds an animated setContentOffset() takes.
    static constexpr float kScrollAnimationDuration = 0.15f;
    /// How far (design units) a finger moves before it drags instead of tapping.
    static constexpr float kDragThreshold = 8.0f;

    /// A table of viewSize asking dataSource (not owned) for its rows; call reloadData() to fill it.
    static TableView* create(TableViewDataSource* dataSource, Size viewSize);
    bool init() override;
    bool init(TableViewDataSource* dataSource, Size viewSize);

    /// The data source is not owned; it must outlive the table or be replaced first.
    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    /// The delegate is not owned; null hears nothing.
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    TableViewDelegate* getDelegate() const { return delegate_; }

    /// Resizes the view (its content size), keeping the row at its top in place.
    void setViewSize(Size size);
    Size getViewSize() const { return getContentSize(); }
    /// Asks the data source for the rows again, keeping the row at the top of the view in place
    /// (the first load shows the first row at the top).
    void reloadData();

    /// Scrolls to offset (clamped to the list's ends; x is always 0), at once or eased over
    /// kScrollAnimationDuration.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const { return offset_; }
    /// The lowest offset: the first row at the top of the view.
    Vec2 minContainerOffset() const;
    /// The highest offset: the last row at the bottom of the view (the top for a short list).
    Vec2 maxContainerOffset() const;
    /// The size of the whole list: the view's width by the sum of the row heights.
    Size getContainerSize() const;
    /// The node that holds the cells; its position is the content offset.
    Node* getContainer() const { return container_; }

    /// A cell that left the view, for the data source to fill again; null when none waits.
    TableViewCell* dequeueCell();
    /// The cell showing row idx, or null when that row is not in view.
    TableViewCell* cellAtIndex(int idx) const;
    /// True while a finger drags the list.
    bool isDragging() const { return dragging_; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;
    /// Draws the view with everything in it clipped to the view's rectangle.
    void visit(Renderer& renderer, const DrawContext& context) override;

private:
    Vec2 clamped(Vec2 offset) const;
    void applyOffset(Vec2 offset);
    void stopAnimation();
    void stepAnimation(float dt);
    /// Distance from the top of the list to the top of the view.
    float scrolledFromTop() const;
    /// The row at distance from the top of the list, or kNoCellIndex.
    int rowAtDistanceFromTop(float distance) const;
    void recycle(int idx);
    void layOutCells();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    Node* container_ = nullptr;          // a child: the tree keeps it
    std::vector<float> rowStarts_{0.0f}; // distance of each row's top from the list's top, then the total
    std::map<int, TableViewCell*> shownCells_; // children of the container
    std::vector<RefPtr<TableViewCell>> reusableCells_;
    Vec2 offset_;
    Vec2 animationFrom_;
    Vec2 animationTo_;
    float animationElapsed_ = 0.0f;
    bool tracking_ = false;
    bool dragging_ = false;
    bool layingOut_ = false;
};

} // namespace stage
