/*
 * Scrolls a column of rows by moving one container node inside a clipped view. reloadData turns
 * the row heights into rowStarts_, the running sums that the offset limits, the layout and the tap
 * lookup all read. Drags, animation steps and calls end in applyOffset, which clamps, moves the
 * container, runs layOutCells and then tells the delegate. layOutCells recycles cells that left
 * the view before it asks the data source for new ones, so a few cells can serve a long list.
 */
#include "stage/TableView.h"

#include "stage/Director.h"
#include "stage/Renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace stage {

namespace {

const char* const kAnimationKey = "TableView.scroll";

} // namespace

TableView* TableView::create(TableViewDataSource* dataSource, Size viewSize) {
    return createAutoreleased<TableView>(dataSource, viewSize);
}

bool TableView::init() {
    return init(nullptr, Director::getInstance().getWinSize());
}

bool TableView::init(TableViewDataSource* dataSource, Size viewSize) {
    if (!Layer::init()) {
        return false;
    }
    dataSource_ = dataSource;
    container_ = Node::create();
    addChild(container_);
    // The view size must be set before clamped runs, since the limits are computed from it. With
    // no rows both limits equal the view height, so that is the starting offset.
    setContentSize(viewSize);
    offset_ = clamped({0.0f, viewSize.height}); // an empty list, at the top
    container_->setPosition(offset_);
    setTouchEnabled(true);
    return true;
}

Size TableView::getContainerSize() const {
    return {getViewSize().width, rowStarts_.back()};
}

// For a view 300 high, a list of 1000 gives -700, and a short list of 120 gives 180, which leaves
// the gap below the rows.
Vec2 TableView::minContainerOffset() const {
    return {0.0f, getViewSize().height - getContainerSize().height};
}

Vec2 TableView::maxContainerOffset() const {
    // A list longer than the view stops at 0. For a shorter one both limits are the same value, so
    // it cannot scroll, and the lower limit never exceeds the upper, as std::clamp requires.
    return {0.0f, std::max(0.0f, minContainerOffset().y)};
}

Vec2 TableView::clamped(Vec2 offset) const {
    return {0.0f, std::clamp(offset.y, minContainerOffset().y, maxContainerOffset().y)};
}

float TableView::scrolledFromTop() const {
    return offset_.y - minContainerOffset().y;
}

void TableView::setViewSize(Size size) {
    // Measured before the resize, because the lower limit moves with the view height. With a list
    // of 1000 and offset -500, a view of 300 is 200 from the top; at height 400 the limit is -600,
    // so the offset becomes -400.
    float fromTop = scrolledFromTop();
    setContentSize(size);
    container_->setContentSize(getContainerSize());
    // The animation's end points belong to the old limits. It is stopped before applyOffset, so
    // one that the delegate starts from there survives.
    stopAnimation();
    applyOffset({0.0f, minContainerOffset().y + fromTop});
    layOutCells(); // the view may show other rows even where the offset stayed
}

void TableView::reloadData() {
    assert(!layingOut_ && "a table cannot be reloaded from inside its data source");
    if (layingOut_) {
        return;
    }
    float fromTop = scrolledFromTop();
    // The indices are copied first because recycle erases from shownCells_, which would break a
    // loop over the map itself.
    std::vector<int> shown;
    for (const auto& entry : shownCells_) {
        shown.push_back(entry.first);
    }
    for (int idx : shown) {
        recycle(idx);
    }
    int count = dataSource_ ? std::max(0, dataSource_->numberOfCellsInTableView(this)) : 0;
    // Holds one entry more than there are rows: heights 40, 60 and 50 give 0, 40, 100, 150.
    // Negative or non-finite heights count as 0, because the binary searches need the sums never
    // to decrease.
    rowStarts_.assign(1, 0.0f);
    for (int idx = 0; idx < count; ++idx) {
        float height = dataSource_->tableCellSizeForIndex(this, idx).height;
        rowStarts_.push_back(rowStarts_.back() + (std::isfinite(height) ? std::max(0.0f, height) : 0.0f));
    }
    container_->setContentSize(getContainerSize());
    stopAnimation();
    applyOffset({0.0f, minContainerOffset().y + fromTop});
    layOutCells(); // every row changed, even where the offset did not
}

void TableView::setContentOffset(Vec2 offset, bool animated) {
    Vec2 target = clamped(offset);
    // Asking for the current offset still ends a running animation, so the list stays where it is.
    if (!animated || target == offset_) {
        stopAnimation();
        applyOffset(target);
        return;
    }
    animationFrom_ = offset_;
    animationTo_ = target;
    animationElapsed_ = 0.0f;
    schedule([this](float dt) { stepAnimation(dt); }, kAnimationKey);
}

void TableView::stopAnimation() {
    unschedule(kAnimationKey);
}

void TableView::stepAnimation(float dt) {
    animationElapsed_ += dt;
    float t = std::min(1.0f, animationElapsed_ / kScrollAnimationDuration);
    if (t >= 1.0f) {
        // Stopped before the last offset is applied, so that a delegate starting another scroll
        // from scrollViewDidScroll does not have it cancelled here.
        stopAnimation();
        applyOffset(animationTo_);
        return;
    }
    // At half the time t is 0.5 and the sine about 0.71, so the list has already gone 71% of the
    // way.
    float eased = std::sin(t * 1.5707963f); // fast at first, settling at the end
    applyOffset(animationFrom_ + (animationTo_ - animationFrom_) * eased);
}

void TableView::applyOffset(Vec2 offset) {
    offset = clamped(offset);
    // An unchanged offset ends here, so the delegate hears only real movement; callers that
    // changed the rows or the view call layOutCells themselves.
    if (offset == offset_) {
        return;
    }
    offset_ = offset;
    container_->setPosition(offset_);
    layOutCells();
    if (delegate_) {
        delegate_->scrollViewDidScroll(this);
    }
}

void TableView::recycle(int idx) {
    auto it = shownCells_.find(idx);
    if (it == shownCells_.end()) {
        return;
    }
    // shownCells_ holds plain pointers, so this reference keeps the cell alive between leaving the
    // container and entering the reuse list.
    RefPtr<TableViewCell> cell(it->second);
    shownCells_.erase(it);
    container_->removeChild(cell.get());
    cell->reset();
    reusableCells_.push_back(std::move(cell));
}

TableViewCell* TableView::dequeueCell() {
    if (reusableCells_.empty()) {
        return nullptr;
    }
    TableViewCell* cell = reusableCells_.back().get();
    // Taken before pop_back drops the list's reference, which may be the last one. The cell keeps
    // its old children, so the data source must refill them.
    cell->retain();
    cell->autorelease(); // the caller gets it as if newly created
    reusableCells_.pop_back();
    return cell;
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it = shownCells_.find(idx);
    return it == shownCells_.end() ? nullptr : it->second;
}

int TableView::rowAtDistanceFromTop(float distance) const {
    int count = static_cast<int>(rowStarts_.size()) - 1;
    if (count == 0 || distance < 0.0f || distance >= rowStarts_.back()) {
        return kNoCellIndex;
    }
    // The last row whose top lies at or above distance.
    auto it = std::upper_bound(rowStarts_.begin(), rowStarts_.end() - 1, distance);
    return static_cast<int>(it - rowStarts_.begin()) - 1;
}

void TableView::layOutCells() {
    if (!dataSource_ || layingOut_) {
        return;
    }
    // The data source is called below and may move the offset; the flag makes a nested layout
    // return at once instead of changing shownCells_ under this loop.
    layingOut_ = true;
    float viewTop = scrolledFromTop(); // both measured down from the top of the list
    float viewBottom = viewTop + getViewSize().height;
    float listHeight = rowStarts_.back();
    // A row that only touches an edge is out. With starts 0, 40, 100, total 150 and a view from 40
    // to 100, only row 1 is in.
    auto inView = [&](int idx) {
        return rowStarts_[static_cast<std::size_t>(idx)] < viewBottom &&
               rowStarts_[static_cast<std::size_t>(idx) + 1] > viewTop;
    };
    std::vector<int> leaving;
    for (const auto& entry : shownCells_) {
        if (!inView(entry.first)) {
            leaving.push_back(entry.first);
        }
    }
    for (int idx : leaving) {
        recycle(idx);
    }
    int count = static_cast<int>(rowStarts_.size()) - 1;
    // Searches the row bottoms for the first one below the view's top, skipping the rows above
    // without visiting them. Bottoms 40, 100, 150 with the top at 40 give row 1.
    int first = static_cast<int>(std::upper_bound(rowStarts_.begin() + 1, rowStarts_.end(), viewTop) -
                                 (rowStarts_.begin() + 1));
    for (int idx = first; idx < count && rowStarts_[static_cast<std::size_t>(idx)] < viewBottom; ++idx) {
        if (shownCells_.count(idx) || !inView(idx)) {
            continue;
        }
        TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
        assert(cell && !cell->getParent() && "the data source must give a new or dequeued cell");
        // A refused cell leaves its row empty and out of shownCells_, so the next layout asks for
        // it again.
        if (!cell || cell->getParent()) {
            continue;
        }
        cell->setIdx(idx);
        cell->setAnchorPoint({0.0f, 0.0f});
        // Distances run down but y runs up, so the row's bottom is subtracted from the list
        // height: in a list of 150, a row ending at 100 sits at y = 50. Scrolling never changes
        // this, only the container's position.
        cell->setPosition(0.0f, listHeight - rowStarts_[static_cast<std::size_t>(idx) + 1]);
        container_->addChild(cell);
        shownCells_[idx] = cell;
    }
    layingOut_ = false;
}

bool TableView::onTouchBegan(Touch* touch) {
    // One finger at a time: a second is refused until the first ends or is cancelled.
    if (tracking_ || !isVisibleInTree()) {
        return false;
    }
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(Vec2{}, getViewSize()).containsPoint(local)) {
        return false;
    }
    stopAnimation(); // a finger on the list holds it
    tracking_ = true;
    dragging_ = false;
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    if (!tracking_) {
        return;
    }
    Vec2 now = convertToNodeSpace(touch->getLocation());
    if (!dragging_) {
        Vec2 start = convertToNodeSpace(touch->getStartLocation());
        // The distance counts in both directions though only y scrolls, so a sideways move of 9
        // also rules out a tap, while exactly 8 still allows one.
        if ((now - start).length() <= kDragThreshold) {
            return;
        }
        dragging_ = true;
        applyOffset(offset_ + Vec2{0.0f, now.y - start.y}); // catch up with the finger
        return;
    }
    Vec2 previous = convertToNodeSpace(touch->getPreviousLocation());
    applyOffset(offset_ + Vec2{0.0f, now.y - previous.y});
}

void TableView::onTouchEnded(Touch* touch) {
    if (!tracking_) {
        return;
    }
    // Saved before the flags are cleared; they are cleared before the delegate runs, so it finds
    // the table no longer tracking.
    bool tapped = !dragging_;
    tracking_ = false;
    dragging_ = false;
    if (!tapped || !delegate_) {
        return;
    }
    Vec2 inList = container_->convertToNodeSpace(touch->getLocation());
    // A point outside the rows gives kNoCellIndex, which is never a key in shownCells_, so the
    // cell is null. The reference keeps the cell valid if the delegate reloads the table.
    RefPtr<TableViewCell> cell(cellAtIndex(rowAtDistanceFromTop(rowStarts_.back() - inList.y)));
    if (cell) {
        RefPtr<TableView> keepAlive(this); // the delegate may remove the table
        delegate_->tableCellTouched(this, cell.get());
    }
}

void TableView::onTouchCancelled(Touch*) {
    tracking_ = false;
    dragging_ = false;
}

void TableView::visit(Renderer& renderer, const DrawContext& context) {
    if (!isVisible()) {
        return;
    }
    AffineTransform toWindow = context.parentToWindow * nodeToParentTransform();
    const Size size = getViewSize();
    // The clip must be popped after the children are drawn, or it would cut whatever is drawn
    // next.
    renderer.pushClip(toWindow.applyToRect({0, 0, size.width, size.height}));
    Layer::visit(renderer, context);
    renderer.popClip();
}

void TableView::onExit() {
    // Left set, this flag would make onTouchBegan refuse every finger once the table is shown
    // again.
    tracking_ = false; // the finger is forgotten with the registration
    dragging_ = false;
    Layer::onExit();
}

} // namespace stage
