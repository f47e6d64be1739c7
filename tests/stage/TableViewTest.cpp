/*
 * Checks a scrolling table of rows: which rows have cells, how far the list can move, and how it
 * answers to fingers, animation and reloads. A data source in the test supplies the rows and also
 * acts as delegate, recording the requests and touches it receives. The list's offset is that of
 * its bottom-left corner against the view, so the first row shows at the lowest offset and
 * scrolling onwards raises it towards zero. Further tests read draw records to check the clipping
 * at the view's edge.
 */
#include "stage/TableView.h"

#include "RunningSceneFixture.h"
#include "stage/ColorLayer.h"
#include "stage/Director.h"
#include "stage/Scene.h"
#include "support/TouchSender.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Rows of the given heights; reuses cells when asked to, and records what the table asks for.
class Rows : public stage::TableViewDataSource, public stage::TableViewDelegate {
public:
    int numberOfCellsInTableView(stage::TableView*) override { return static_cast<int>(heights.size()); }
    stage::Size tableCellSizeForIndex(stage::TableView*, int idx) override {
        // The index is not checked, so the table must ask for rows below the reported count.
        return {720, heights[static_cast<std::size_t>(idx)]};
    }
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int idx) override {
        // Logged before anything else, so that a test can tell whether scrolling made the table
        // ask for a cell.
        asked.push_back(idx);
        // A queue with nothing to reuse gives null, and a new cell is then made. The counter below
        // therefore shows how many cells ever existed at the same time or were not reused.
        stage::TableViewCell* cell = reuse ? table->dequeueCell() : nullptr;
        if (!cell) {
            cell = stage::TableViewCell::create();
            ++created;
        }
        // Set on reused cells as well, since they may come from a row of another height.
        cell->setContentSize(tableCellSizeForIndex(table, idx));
        cell->setAnchorPoint({0.5f, 0.5f}); // the table sets its own
        return cell;
    }
    void tableCellTouched(stage::TableView*, stage::TableViewCell* cell) override {
        touched.push_back(cell->getIdx());
    }
    void scrollViewDidScroll(stage::TableView*) override { ++scrolls; }

    std::vector<float> heights;
    bool reuse = false;
    std::vector<int> asked;
    int created = 0;
    std::vector<int> touched;
    int scrolls = 0;
};

class TableViewTest : public stagetest::RunningSceneTest, protected testsupport::TouchSender {
protected:
    // A 720 x 990 table of count rows of 165, like the level map, centred on the 1280-high screen.
    stage::TableView* makeTable(int count, float rowHeight = 165) {
        // The heights have to be in place before reloadData, which is when the table learns about
        // its rows.
        rows.heights.assign(static_cast<std::size_t>(count), rowHeight);
        stage::TableView* table = stage::TableView::create(&rows, {720, 990});
        table->setDelegate(&rows);
        // The margin below the view is (1280 - 990) / 2 = 145, so the view runs from 145 up to
        // 1135 on the screen.
        table->setPosition(0, 145);
        scene_->addChild(table);
        table->reloadData();
        return table;
    }

    // The rows that have cells, in order.
    static std::vector<int> shownRows(const stage::TableView* table, int count) {
        std::vector<int> shown;
        for (int idx = 0; idx < count; ++idx) {
            // A row without a cell gives null here, which is how the tests tell shown rows from
            // the rest.
            if (table->cellAtIndex(idx)) {
                shown.push_back(idx);
            }
        }
        return shown;
    }

    static std::vector<int> range(int first, int last) {
        std::vector<int> v;
        // Both ends are included: range(0, 5) has six entries.
        for (int i = first; i <= last; ++i) {
            v.push_back(i);
        }
        return v;
    }

    stage::Director& director = stage::Director::getInstance();
    // Handed to the table by address as data source and delegate. It outlives the table, because
    // TearDown resets the director before members are destroyed.
    Rows rows;
};

TEST_F(TableViewTest, ALongListOpensAtItsFirstRowAndScrollsBetweenItsEnds) {
    stage::TableView* table = makeTable(20);
    // Twenty rows of 165 make 3300 units against a view of 990, so six rows fit exactly and the
    // offset runs from -2310 to 0.
    EXPECT_EQ(table->getContainerSize(), (stage::Size{720, 3300}));
    EXPECT_EQ(table->minContainerOffset(), (stage::Vec2{0, 990 - 3300}));
    EXPECT_EQ(table->maxContainerOffset(), (stage::Vec2{0, 0}));
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    EXPECT_EQ(shownRows(table, 20), range(0, 5));

    stage::TableViewCell* first = table->cellAtIndex(0); // row 0 fills the top of the view
    EXPECT_EQ(first->getAnchorPoint(), (stage::Vec2{0, 0}));
    EXPECT_EQ(first->convertToWorldSpace({0, 165}), (stage::Vec2{0, 145 + 990}));
    EXPECT_EQ(table->cellAtIndex(5)->convertToWorldSpace({0, 0}), (stage::Vec2{0, 145}));

    // The offset the level map computes for level 7: rows 6 to 11 (levels 7 to 12) in view.
    table->setContentOffset({0, -(20 + 1 - 7 - 6) * 165.0f});
    // The offset comes to -8 * 165 = -1320, which is 990 above the lowest one: six rows have
    // passed the top edge.
    EXPECT_EQ(shownRows(table, 20), range(6, 11));
    table->setContentOffset({0, 500}); // past the bottom end
    EXPECT_EQ(table->getContentOffset(), (stage::Vec2{0, 0}));
    EXPECT_EQ(shownRows(table, 20), range(14, 19));
    table->setContentOffset({40, -5000}); // past the top end; never sideways
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    table->setContentOffset({0, -2310 + 100}); // between rows: the two partly seen rows count
    // Row 0 still shows 65 of its 165 units, and row 6 has come in by 100 at the bottom.
    EXPECT_EQ(shownRows(table, 20), range(0, 6));
}

TEST_F(TableViewTest, AShortOrEmptyListSitsAtTheTopAndCannotMove) {
    stage::TableView* table = makeTable(3);
    // Three rows take up 495 units, half the view. Lifting the list by the other 495 puts it
    // against the top edge, and both ends of the range meet there.
    EXPECT_EQ(table->minContainerOffset(), (stage::Vec2{0, 990 - 495}));
    EXPECT_EQ(table->maxContainerOffset(), table->minContainerOffset());
    EXPECT_EQ(table->getContentOffset(), (stage::Vec2{0, 495}));
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace({0, 165}), (stage::Vec2{0, 145 + 990}));
    table->setContentOffset({0, 0});
    EXPECT_EQ(table->getContentOffset(), (stage::Vec2{0, 495}));
    press({360, 600});
    drag({360, 900});
    lift({360, 900});
    EXPECT_EQ(table->getContentOffset(), (stage::Vec2{0, 495}));

    rows.heights.clear();
    table->reloadData();
    // With no rows the content has no height, so its offset is the full height of the view.
    EXPECT_EQ(table->getContentOffset(), (stage::Vec2{0, 990}));
    EXPECT_EQ(shownRows(table, 3), std::vector<int>{});
}

TEST_F(TableViewTest, OnlyRowsInViewHaveCellsAndLeavingCellsAreReused) {
    rows.reuse = true;
    stage::TableView* table = makeTable(40, 100);
    // The view covers 990 units, so ten rows show and the last of them is cut by 10 units.
    EXPECT_EQ(shownRows(table, 40), range(0, 9));
    for (float y = -4000 + 990; y <= 0; y += 37) { // scroll through the whole list in small steps
        table->setContentOffset({0, y});
    }
    // The steps of 37 end at -13, so the bottom end has to be set separately.
    table->setContentOffset({0, 0});
    EXPECT_EQ(shownRows(table, 40), range(30, 39));
    EXPECT_LE(rows.created, 11); // a view of 9.9 rows never needs more than 11 cells
    for (int idx : range(30, 39)) {
        EXPECT_EQ(table->cellAtIndex(idx)->getIdx(), idx);
        EXPECT_EQ(table->cellAtIndex(idx)->getParent(), table->getContainer());
    }
    // Taken so that a call with an unchanged offset can be shown to ask for no cells.
    std::size_t before = rows.asked.size();
    table->setContentOffset({0, 0});
    EXPECT_EQ(rows.asked.size(), before); // nothing moved, nothing asked
}

TEST_F(TableViewTest, DraggingScrollsWithTheFingerAndStopsAtTheEnds) {
    stage::TableView* table = makeTable(20);
    stage::Vec2 top = table->minContainerOffset();
    press({360, 400});
    drag({360, 405}); // within the tap allowance: nothing moves yet
    EXPECT_EQ(table->getContentOffset(), top);
    EXPECT_FALSE(table->isDragging());
    drag({360, 700}); // the list catches up with the finger
    EXPECT_TRUE(table->isDragging());
    // The distance counts from where the finger went down, 700 - 400 = 300, including the 5 units
    // that did not move the list at first.
    EXPECT_EQ(table->getContentOffset(), top + stage::Vec2(0, 300));
    drag({360, 100}); // back down, 300 past the top end
    EXPECT_EQ(table->getContentOffset(), top);
    // The 300 units dragged past the end are forgotten. If they were owed, moving back by 50 would
    // leave the list standing still.
    drag({360, 150}); // turning round moves the list at once
    EXPECT_EQ(table->getContentOffset(), top + stage::Vec2(0, 50));
    lift({360, 150});
    EXPECT_FALSE(table->isDragging());
    EXPECT_EQ(shownRows(table, 20), range(0, 6));

    press({360, 200});
    drag({360, 1100});
    drag({360, 1279});
    press({360, 1279}); // a second finger is not taken
    lift({360, 1279});
    // The earlier 50 units, then 900 and 179 from this finger. The second finger's press and lift
    // must not change the sum.
    EXPECT_EQ(table->getContentOffset(), top + stage::Vec2(0, 50 + 900 + 179));
    // Three drags of 980 units are more than the 1181 left, so the list ends up held at its bottom
    // end.
    for (int i = 0; i < 3; ++i) {
        press({360, 150});
        drag({360, 1130});
        lift({360, 1130});
    }
    EXPECT_EQ(table->getContentOffset(), (stage::Vec2{0, 0}));
    EXPECT_EQ(shownRows(table, 20), range(14, 19));
    EXPECT_TRUE(rows.touched.empty());
}

TEST_F(TableViewTest, ATapTouchesTheCellUnderItAndADragDoesNot) {
    stage::TableView* table = makeTable(20);
    // Row 2 now fills the top of the view, from 970 to 1135 on the screen, and row 7 the bottom,
    // from 145 to 310.
    table->setContentOffset({0, -2310 + 165 * 2}); // rows 2 to 7
    struct Gesture {
        const char* what;
        stage::Vec2 from;
        stage::Vec2 to;
    };
    const Gesture gestures[] = {
        {"tap on the top row", {360, 1100}, {360, 1100}},
        {"tap with a little jitter", {100, 150}, {105, 156}},
        {"drag", {360, 600}, {360, 630}},
        {"tap below the view", {360, 100}, {360, 100}},
        {"tap above the view", {360, 1200}, {360, 1200}},
    };
    // The drag in the middle shifts the list by 30 units. The two taps after it are outside the
    // view, so the row numbers expected below do not depend on that shift.
    for (const Gesture& g : gestures) {
        press(g.from);
        drag(g.to);
        lift(g.to);
    }
    // Just the first two gestures count as touches: jitter of 5 and 6 units is still a tap, while
    // 30 units make a drag.
    EXPECT_EQ(rows.touched, (std::vector<int>{2, 7}));
}

TEST_F(TableViewTest, FingersAreNotSwallowedSoMenusInCellsStillSeeThem) {
    struct Below : stage::TouchHandler {
        bool onTouchBegan(stage::Touch*) override {
            ++fingers;
            // Claims the finger, as a menu inside a cell would.
            return true;
        }
        int fingers = 0;
    } below;
    stage::TableView* table = makeTable(20);
    director.getTouchDispatcher().addTargetedHandler(&below, 20, true);
    press({360, 600});
    drag({360, 700});
    lift({360, 700});
    // The handler is a local object, so the dispatcher has to let go of it before the test
    // returns.
    director.getTouchDispatcher().removeHandler(&below);
    EXPECT_EQ(below.fingers, 1);
    // The table must have scrolled with the same finger that the other handler counted, so neither
    // kept it from the other.
    EXPECT_NE(table->getContentOffset(), table->minContainerOffset());
}

TEST_F(TableViewTest, AnimatedOffsetEasesThereInAboutATenthOfASecondAndAFingerStopsIt) {
    stage::TableView* table = makeTable(20);
    table->setContentOffset({0, -1320}, true);
    EXPECT_EQ(table->getContentOffset().y, -2310); // nothing before the next frame
    director.mainLoopWithDelta(0.05f);
    float third = table->getContentOffset().y;
    // At an even speed, a third of the 990 units would be 330. Being beyond 333 already shows a
    // start faster than the average.
    EXPECT_GT(third,
              -2310 + 1000 / 3.0f); // eases out: more than a third of the way after a third of the time
    EXPECT_LT(third, -1320);
    director.mainLoopWithDelta(0.05f);
    director.mainLoopWithDelta(0.05f);
    // After 0.15 s in total the offset must be the target itself, not merely close to it.
    EXPECT_EQ(table->getContentOffset(), (stage::Vec2{0, -1320}));
    EXPECT_EQ(shownRows(table, 20), range(6, 11));
    // The count of scroll calls is compared across one more frame: a finished animation must stop
    // reporting movement.
    int scrolls = rows.scrolls;
    director.mainLoopWithDelta(0.05f);
    EXPECT_EQ(rows.scrolls, scrolls); // the animation is over

    table->setContentOffset({0, 0}, true);
    director.mainLoopWithDelta(0.05f);
    press({360, 600}); // a finger holds the list where it is
    float held = table->getContentOffset().y;
    // Longer than the whole animation, so one that was still alive would carry the list to its end
    // here.
    director.mainLoopWithDelta(0.2f);
    EXPECT_EQ(table->getContentOffset().y, held);
    lift({360, 600});

    table->setContentOffset({0, 0}, true);
    table->setContentOffset({0, -2310}); // a direct call stops the animation too
    director.mainLoopWithDelta(0.2f);
    EXPECT_EQ(table->getContentOffset().y, -2310);
}

TEST_F(TableViewTest, ReloadingKeepsTheTopRowAndClampsToTheNewEnds) {
    stage::TableView* table = makeTable(20);
    table->setContentOffset({0, -2310 + 165 * 4}); // rows 4 to 9
    rows.heights.resize(30, 165);
    table->reloadData();
    // The content is now 4950 units high, so the lowest offset is -3960. Four rows above that is
    // -3300, which keeps row 4 at the top even though the offset itself has changed.
    EXPECT_EQ(table->getContentOffset(), (stage::Vec2{0, 990 - 30 * 165 + 165 * 4}));
    EXPECT_EQ(shownRows(table, 30), range(4, 9));
    rows.heights.resize(8);
    table->reloadData();
    // Eight rows make 1320 units and a lowest offset of -330. Keeping row 4 at the top would need
    // 330, which is past the end, so the offset stops at 0 and row 2 is on top.
    EXPECT_EQ(table->getContentOffset(), (stage::Vec2{0, 0}));
    EXPECT_EQ(shownRows(table, 8), range(2, 7));

    table->setViewSize({720, 660}); // shorter view, same top row
    EXPECT_EQ(table->getContentOffset(), (stage::Vec2{0, 660 - 8 * 165 + 165 * 2}));
    EXPECT_EQ(shownRows(table, 8), range(2, 5));
}

TEST_F(TableViewTest, TheDelegateMayRemoveTheTableFromItsCallback) {
    struct Closer : stage::TableViewDelegate {
        void tableCellTouched(stage::TableView* table, stage::TableViewCell*) override {
            // Takes the table out of the scene while it is still handling the finger, so its code
            // has to survive the call that removes it.
            table->removeFromParent();
        }
    } closer;
    stage::TableView* table = makeTable(20);
    table->setDelegate(&closer);
    press({360, 600});
    lift({360, 600});
    // Gives the removal a full frame to play out. The table pointer is not used again after this.
    director.mainLoopWithDelta(1.0f / 60.0f);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

} // namespace

namespace {

// Adds nothing to its base; it gives the drawing tests a group of their own with the same helpers.
class TableViewClipTest : public TableViewTest {};

// The draw records of the last frame filled in colour.
std::vector<stage::DrawRecord> drawsOf(stage::NullBackend& backend, stage::Color4B colour) {
    std::vector<stage::DrawRecord> found;
    for (const stage::DrawRecord& draw : backend.nullRenderer().lastFrame()) {
        // The colour serves as a tag for finding a layer, so it has to match exactly and be used
        // for nothing else in the scene.
        if (draw.kind == stage::DrawRecord::Kind::Rect && draw.color == colour) {
            found.push_back(draw);
        }
    }
    return found;
}

TEST_F(TableViewClipTest, CellsAreClippedToTheViewAndWhatIsOutsideTheTableIsNot) {
    stage::TableView* table = makeTable(20);
    table->setContentOffset({0, table->minContainerOffset().y + 80}); // row 0 half under the top edge
    const stage::Color4B inCell{255, 0, 0, 255};
    const stage::Color4B beside{0, 255, 0, 255};
    // Made a child of the cell so that it is drawn inside the table, unlike the second layer,
    // which belongs to the scene.
    table->cellAtIndex(0)->addChild(stage::ColorLayer::create(inCell, 720, 165));
    scene_->addChild(stage::ColorLayer::create(beside, 720, 145));
    stagetest::runFrames(1);

    std::vector<stage::DrawRecord> cell = drawsOf(*backend_, inCell);
    ASSERT_EQ(cell.size(), 1u);
    EXPECT_TRUE(cell[0].clipped);
    EXPECT_EQ(cell[0].clip, stage::Rect(0, 145, 720, 990));
    // Half of the row's 165 units is 82.5. The row's top lies at 1135 + 80 = 1215, so the drawing
    // does cross the edge and the clip has something to cut.
    EXPECT_GT(cell[0].windowCenter().y + 82.5f, 145.0f + 990.0f); // the row reaches over the edge
    std::vector<stage::DrawRecord> outside = drawsOf(*backend_, beside);
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_FALSE(outside[0].clipped);
}

TEST_F(TableViewClipTest, ATableInsideATableIsClippedToWhereBothOverlap) {
    stage::TableView* outer = makeTable(20);
    Rows innerRows;
    innerRows.heights.assign(3, 100);
    stage::TableView* inner = stage::TableView::create(&innerRows, {400, 300});
    inner->setPosition(100, 0); // on the top row, its upper 135 units stand out above the outer view
    outer->cellAtIndex(0)->addChild(inner);
    // Has to come before the cell is looked up below, since the cells exist only once the table
    // has loaded its rows.
    inner->reloadData();
    const stage::Color4B colour{255, 0, 255, 255};
    inner->cellAtIndex(0)->addChild(stage::ColorLayer::create(colour, 400, 100));
    stagetest::runFrames(1);

    std::vector<stage::DrawRecord> draws = drawsOf(*backend_, colour);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_TRUE(draws[0].clipped);
    const stage::Vec2 innerCorner = inner->convertToWorldSpace({0, 0});
    // The inner view starts at the foot of the outer row 0, at (100, 970), and would reach 1270.
    // The outer view ends at 1135, so the overlap is 165 units high and not 300. The coloured row,
    // from 1170 to 1270, lies wholly above that, but its draw is still recorded with the clip.
    EXPECT_EQ(draws[0].clip, stage::Rect(innerCorner.x, innerCorner.y, 400, 1135 - innerCorner.y));
}

} // namespace
