#include "board/RowCol.h"

#include <gtest/gtest.h>

namespace {

TEST(RowColTest, ValidityFollowsTheShiftedRows) {
    struct Case {
        int row, col;
        bool valid;
    };
    const Case cases[] = {
        {0, 0, true},     {0, 10, true},   {1, 9, true},    {1, 10, false}, {0, 11, false}, {199, 9, true},
        {199, 10, false}, {198, 10, true}, {200, 0, false}, {-1, 0, false}, {0, -1, false}, {-1, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidPos(c.row, c.col), c.valid) << c.row << "," << c.col;
    }
}

TEST(RowColTest, NeighboursComeInTheFixedOrder) {
    struct Case {
        RowCol cell;
        std::vector<RowCol> expected;
    };
    const Case cases[] = {
        {{0, 0}, {{0, 1}, {1, 0}}},
        {{1, 9}, {{1, 8}, {0, 9}, {2, 9}, {0, 10}, {2, 10}}},
        // An even row meets the rows around it one column to the left.
        {{2, 5}, {{2, 4}, {2, 6}, {1, 5}, {3, 5}, {1, 4}, {3, 4}}},
        // An odd row one column to the right.
        {{3, 5}, {{3, 4}, {3, 6}, {2, 5}, {4, 5}, {2, 6}, {4, 6}}},
        // Column 10 of an even row has no right neighbour and no column 10 in the odd rows.
        {{2, 10}, {{2, 9}, {1, 9}, {3, 9}}},
        {{199, 0}, {{199, 1}, {198, 0}, {198, 1}}},
        {{200, 0}, {}},
        {{1, 10}, {}},
    };
    for (const Case& c : cases) {
        std::vector<RowCol> out;
        GetAround(c.cell.row, c.cell.col, out);
        EXPECT_EQ(out, c.expected) << c.cell.row << "," << c.cell.col;
    }
}

TEST(RowColTest, NeighboursAreAppendedNotReplaced) {
    std::vector<RowCol> out{{7, 7}};
    GetAround(0, 0, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], (RowCol{7, 7}));
}

TEST(RowColTest, NoCellOfTheFieldHasAnInvalidNeighbour) {
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            std::vector<RowCol> out;
            GetAround(row, col, out);
            EXPECT_LE(out.size(), 6u);
            for (const RowCol& n : out) {
                EXPECT_TRUE(IsValidPos(n.row, n.col)) << row << "," << col << " -> " << n.row << "," << n.col;
                // Neighbourhood is symmetric: the rules flood both ways.
                std::vector<RowCol> back;
                GetAround(n.row, n.col, back);
                EXPECT_NE(std::find(back.begin(), back.end(), RowCol{row, col}), back.end());
            }
        }
    }
}

} // namespace
