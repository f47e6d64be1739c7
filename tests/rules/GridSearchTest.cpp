#include "rules/GridSearch.h"

#include "board/Bubble.h"
#include "board/BubbleGrid.h"
#include "stage/Director.h"
#include "stage/RefPtr.h"
#include "stage/backend/null/NullBackend.h"

#include <gtest/gtest.h>
#include <random>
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

    // Empties the field and lets its bubbles go.
    void clearField() {
        grid = BubbleGrid{1280.0f};
        kept_.clear();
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

// The cut-off cells by their definition, one cell at a time: what the whole-row search must find.
Cells cutOffByDefinition(const BubbleGrid& grid) {
    auto attached = [&](const RowCol& c) {
        const Bubble* b = grid.bubbleAt(c.row, c.col);
        return b && !b->getIsWaitRemove() && !b->getIsRemoving();
    };
    std::vector<std::vector<char>> linked(kGridRows, std::vector<char>(kGridColumns, 0));
    Cells reached;
    for (int col = 0; col < columnsInRow(0); ++col) {
        if (attached({0, col})) {
            linked[0][static_cast<std::size_t>(col)] = 1;
            reached.push_back({0, col});
        }
    }
    const bool topHolds = !reached.empty();
    for (std::size_t i = 0; i < reached.size(); ++i) {
        forEachNeighbour(reached[i], [&](const RowCol& n) {
            char& seen = linked[static_cast<std::size_t>(n.row)][static_cast<std::size_t>(n.col)];
            if (!seen && attached(n)) {
                seen = 1;
                reached.push_back(n);
            }
        });
    }
    Cells cells;
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            const bool goes = topHolds
                                  ? grid.bubbleAt(row, col) &&
                                        !linked[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]
                                  : attached({row, col});
            if (goes) {
                cells.push_back({row, col});
            }
        }
    }
    return cells;
}

// Chains that wind down and back up through both kinds of row, at the edges of the shifted rows:
// a search that spreads a row the wrong way or misses a way back up loses or keeps the wrong cells.
TEST_F(GridSearchTest, CutOffFollowsChainsThatWindDownAndBackUp) {
    row(0, "a");
    row(1, "a . . . . . . . . a");
    row(2, "a . . . . . . . . . a");
    row(3, "a a a a a a a a a a");
    row(4, ". . . . . . . . . . a");
    row(5, ". . . . . . . . . a");
    // The right-hand cells hang from row 0 only the long way round: down the left, along row 3,
    // up through (2, 10) to (1, 9) and down again to (5, 9).
    EXPECT_TRUE(cutOffCells(grid).empty());
    grid.bubbleAt(3, 4)->setIsWaitRemove(true);
    EXPECT_EQ(cutOffCells(grid),
              (Cells{{1, 9}, {2, 10}, {3, 4}, {3, 5}, {3, 6}, {3, 7}, {3, 8}, {3, 9}, {4, 10}, {5, 9}}));
    put(0, 10, "a");
    EXPECT_EQ(cutOffCells(grid), (Cells{{3, 4}}))
        << "(0, 10) holds (1, 9) on its diagonal, and the rest through it";
}

// Random fields of every density, with bubbles on their way out among them, deep and shallow.
TEST_F(GridSearchTest, CutOffMatchesTheSearchByDefinitionOnRandomFields) {
    std::mt19937 random(20270104);
    for (int field = 0; field < 100; ++field) {
        clearField();
        const int rows = 1 + static_cast<int>(random() % kGridRows);
        const double density = 0.3 + 0.65 * static_cast<double>(random() % 100) / 100.0;
        std::bernoulli_distribution filled(density);
        std::bernoulli_distribution going(0.08);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columnsInRow(r); ++c) {
                if (filled(random)) {
                    Bubble* b = put(r, c, "a");
                    b->setIsWaitRemove(going(random));
                }
            }
        }
        ASSERT_EQ(cutOffCells(grid), cutOffByDefinition(grid))
            << "field " << field << ": " << rows << " rows at density " << density;
    }
}

} // namespace
