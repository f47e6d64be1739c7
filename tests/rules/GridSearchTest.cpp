#include "rules/GridSearch.h"

#include "board/Bubble.h"
#include "board/BubbleGrid.h"
#include "stage/Director.h"
#include "stage/RefPtr.h"
#include "stage/backend/null/NullBackend.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// A field of bare bubbles (no board, no bodies): only their type keys and removal flags matter here.
class GridSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::Director::getInstance().setBackend(std::make_unique<stage::NullBackend>());
    }
    void TearDown() override {
        kept_.clear();
        stage::Director::getInstance().reset();
    }

    Bubble* put(int row, int col, const std::string& key) {
        BUBBLE_DATA type;
        type.key = key;
        Bubble* b = Bubble::create(type, nullptr);
        kept_.emplace_back(b);
        b->setRowColIndex(row, col);
        grid.setBubble(row, col, b);
        return b;
    }
    // Row r from column 0: keys separated by spaces, "." for an empty cell.
    void row(int r, const std::string& keys) {
        std::istringstream in(keys);
        std::string key;
        for (int col = 0; in >> key; ++col) {
            if (key != ".") {
                put(r, col, key);
            }
        }
    }

    BubbleGrid grid{1280.0f};

private:
    std::vector<stage::RefPtr<Bubble>> kept_;
};

using Cells = std::vector<RowCol>;

TEST_F(GridSearchTest, GroupGrowsBreadthFirstInNeighbourOrderThroughItsKeyOnly) {
    row(0, "a a b a");
    row(1, "a . a");
    row(2, "a");
    // From (0, 1): left (0, 0), then below-left (1, 0) ((1, 1) is empty), then (2, 0) below that.
    // (0, 3) touches them only through the "b".
    EXPECT_EQ(sameKeyGroup(grid, {0, 1}, "a"), (Cells{{0, 1}, {0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(sameKeyGroup(grid, {0, 3}, "a"), (Cells{{0, 3}, {1, 2}}));
    // The start cell counts whatever it holds; the others must carry the key.
    EXPECT_EQ(sameKeyGroup(grid, {0, 2}, "b"), (Cells{{0, 2}}));
    EXPECT_TRUE(sameKeyGroup(grid, {-1, -1}, "a").empty());
    EXPECT_TRUE(sameKeyGroup(grid, {1, 10}, "a").empty()) << "odd rows have ten cells";
}

TEST_F(GridSearchTest, CutOffAreTheBubblesNoAttachedChainLinksToRowZero) {
    row(0, "a a");
    row(1, "a . . . a");
    row(2, ". . . . . a");
    // (1, 0) hangs from row 0; (1, 4) and (2, 5) hang from nothing.
    EXPECT_EQ(cutOffCells(grid), (Cells{{1, 4}, {2, 5}}));

    // A bubble on its way out links nothing, but still leaves with the cut-off ones.
    grid.bubbleAt(1, 0)->setIsWaitRemove(true);
    put(2, 0, "b");
    EXPECT_EQ(cutOffCells(grid), (Cells{{1, 0}, {1, 4}, {2, 0}, {2, 5}}));
}

TEST_F(GridSearchTest, EmptyTopRowLetsEveryAttachedBubbleGo) {
    row(1, "a a");
    row(2, "a");
    grid.bubbleAt(1, 1)->setIsRemoving(true);
    EXPECT_EQ(cutOffCells(grid), (Cells{{1, 0}, {2, 0}})) << "a removing bubble is already leaving";

    // Row 0 with only bubbles that are going counts as empty.
    put(0, 0, "a")->setIsWaitRemove(true);
    EXPECT_EQ(cutOffCells(grid), (Cells{{1, 0}, {2, 0}}));
    BubbleGrid empty{1280.0f};
    EXPECT_TRUE(cutOffCells(empty).empty());
}

} // namespace
