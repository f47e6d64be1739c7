#include "board/BubbleGrid.h"

#include "board/GridGeometry.h"

#include <gtest/gtest.h>

namespace {

// The grid only stores and compares the pointers, so a stand-in address marks a cell as taken.
int occupant;
Bubble* const kTaken = reinterpret_cast<Bubble*>(&occupant);

void fillAll(BubbleGrid& grid) {
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            grid.setBubble(row, col, kTaken);
        }
    }
}

TEST(BubbleGridTest, StartsEmptyAndAnswersNullOutsideTheField) {
    BubbleGrid grid(1280.0f);
    EXPECT_EQ(grid.bubbleAt(0, 0), nullptr);
    EXPECT_EQ(grid.bubbleAt(1, 10), nullptr);
    EXPECT_EQ(grid.bubbleAt(-1, -1), nullptr);
    EXPECT_EQ(grid.itemAt(200, 0), nullptr);
    EXPECT_EQ(grid.getFieldOffset(), 0.0f);
    EXPECT_TRUE(grid.bubbles().empty());
}

TEST(BubbleGridTest, NearestEmptyCellOfPointsOnAndBetweenCells) {
    BubbleGrid grid(1280.0f);
    // On a cell centre.
    stage::Size cell = grid.nearestEmptyCell(100, 1247);
    EXPECT_EQ(cell, (stage::Size{0, 1}));
    // Well below the field it is still a cell of the field: the lowest one under the point.
    cell = grid.nearestEmptyCell(35, -20000);
    EXPECT_EQ(cell, (stage::Size{199, 0}));
    // Occupying the nearest cell hands the point to a neighbour.
    grid.setBubble(0, 1, kTaken);
    cell = grid.nearestEmptyCell(100, 1247);
    EXPECT_EQ(cell.width, 1.0f);
}

TEST(BubbleGridTest, TiesGoToTheHigherColumnThenTheHigherRow) {
    BubbleGrid grid(1280.0f);
    fillAll(grid);
    // (0, 0) at x 35 and (0, 2) at x 165 are both exactly 65 from x 100 on their row.
    grid.setBubble(0, 0, nullptr);
    grid.setBubble(0, 2, nullptr);
    EXPECT_EQ(grid.nearestEmptyCell(100, 1247), (stage::Size{0, 2}));

    // Across rows: seen from far to the left, (0, 0) and (2, 0) are at the same float distance,
    // and the lower row wins.
    grid.setBubble(0, 2, kTaken);
    grid.setBubble(2, 0, nullptr);
    const stage::Vec2 far{-2000000000.0f, 1191.0f};
    ASSERT_EQ(grid.cellPosition(0, 0).distance(far), grid.cellPosition(2, 0).distance(far));
    EXPECT_EQ(grid.nearestEmptyCell(-2000000000, 1191), (stage::Size{2, 0}));
}

TEST(BubbleGridTest, FullFieldGivesTheTopLeftCell) {
    BubbleGrid grid(1280.0f);
    fillAll(grid);
    EXPECT_EQ(grid.nearestEmptyCell(400, 300), (stage::Size{0, 0}));
}

TEST(BubbleGridTest, FirstEmptyRow) {
    BubbleGrid grid(1280.0f);
    EXPECT_EQ(grid.firstEmptyRow(), 0);
    for (int row = 0; row < 5; ++row) {
        grid.setBubble(row, row % 2 ? 9 : 10, kTaken);
    }
    EXPECT_EQ(grid.firstEmptyRow(), 5);
    grid.setBubble(2, 10, nullptr);
    EXPECT_EQ(grid.firstEmptyRow(), 2);
    fillAll(grid);
    EXPECT_EQ(grid.firstEmptyRow(), 0);
}

TEST(BubbleGridTest, BubbleListKeepsArrivalOrderAndRemovesTheFirstMatch) {
    BubbleGrid grid(1280.0f);
    int a, b;
    Bubble* pa = reinterpret_cast<Bubble*>(&a);
    Bubble* pb = reinterpret_cast<Bubble*>(&b);
    grid.addToList(pa);
    grid.addToList(pb);
    grid.addToList(pa);
    EXPECT_TRUE(grid.removeFromList(pa));
    EXPECT_EQ(grid.bubbles(), (std::vector<Bubble*>{pb, pa}));
    EXPECT_TRUE(grid.removeFromList(pa));
    EXPECT_FALSE(grid.removeFromList(pa));
}

TEST(BubbleGridTest, ACopyKeepsTheOrderAndRemovesApartFromTheOriginal) {
    BubbleGrid grid(1280.0f);
    int a, b, c;
    Bubble* pa = reinterpret_cast<Bubble*>(&a);
    Bubble* pb = reinterpret_cast<Bubble*>(&b);
    Bubble* pc = reinterpret_cast<Bubble*>(&c);
    grid.addToList(pa);
    grid.addToList(pb);
    grid.addToList(pc);
    EXPECT_TRUE(grid.removeFromList(pb)); // the original has its index and a hole now
    BubbleGrid copy = grid;
    EXPECT_EQ(copy.bubbles(), (std::vector<Bubble*>{pa, pc}));
    EXPECT_TRUE(copy.removeFromList(pa));
    copy.addToList(pb);
    EXPECT_EQ(copy.bubbles(), (std::vector<Bubble*>{pc, pb}));
    EXPECT_EQ(grid.bubbles(), (std::vector<Bubble*>{pa, pc}));
    EXPECT_FALSE(grid.removeFromList(pb));
    EXPECT_TRUE(grid.removeFromList(pc));
    EXPECT_EQ(grid.bubbles(), (std::vector<Bubble*>{pa}));
}

} // namespace
