/*
 * Checks cell centres against worked numbers: x is 35 + 65 * col, plus 32.5 in odd rows, and y
 * falls by one row pitch per row from 32.5 below the top, raised by the offset.
 */
#include "board/GridGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(GridGeometryTest, CellCentresOfTheFirstRows) {
    struct Case {
        int row, col;
        float offset;
        float x, y;
    };
    const Case cases[] = {
        {0, 0, 0.0f, 35.0f, 1247.5f},
        {0, 10, 0.0f, 685.0f, 1247.5f},
        {1, 0, 0.0f, 67.5f, 1191.2256104329976f},
        {1, 9, 0.0f, 652.5f, 1191.2256104329976f},
        {2, 0, 0.0f, 35.0f, 1134.951220865995f},
        {0, 0, 100.0f, 35.0f, 1347.5f},
        // A negative odd row shifts left, as the C remainder does.
        {-1, 0, 0.0f, 2.5f, 1303.7743895670024f},
    };
    for (const Case& c : cases) {
        const stage::Vec2 p = cellCentre(c.row, c.col, 1280.0f, c.offset);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.row << "," << c.col;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.row << "," << c.col;
    }
}

TEST(GridGeometryTest, RowPitchIsNotTheHexagonalOne) {
    EXPECT_DOUBLE_EQ(kRowPitch, 56.27438956700238);
    const stage::Vec2 deep = cellCentre(199, 0, 1280.0f, 0.0f);
    // A hexagonal pitch, 65 * sqrt(3) / 2 or about 56.292, would put row 199 about 3.4 units
    // lower, far outside this tolerance.
    EXPECT_NEAR(deep.y, 1280.0 - (32.5 + 65.0 * 0.8657598394923444 * 199), 1e-3);
}

TEST(GridGeometryTest, TallWindowMovesTheWholeField) {
    const stage::Vec2 p = cellCentre(0, 0, 1600.0f, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 1567.5f);
}

} // namespace
