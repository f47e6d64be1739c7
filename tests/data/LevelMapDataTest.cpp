/*
 * Checks how the points of CSV/Point.csv are loaded, grouped by page and found by id. All tests
 * read through one shared object, which keeps the full list beside the per-page lists.
 */
#include "data/LevelMapData.h"

#include "data/GameDataTestFixture.h"

namespace {

class LevelMapDataTest : public GameDataTestFixture {
protected:
    LevelMapData& map() { return *LevelMapData::ShareLevelMapData(); }
};

TEST_F(LevelMapDataTest, PointsAreGroupedByTheirPage) {
    const std::vector<UserLevelData>& all = map().GetUserLevelData();
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[1].id, 2);
    EXPECT_FLOAT_EQ(all[1].x, 420.5f);
    EXPECT_FLOAT_EQ(all[1].y, 990.0f);
    EXPECT_EQ(all[3].extra, 7);
    ASSERT_EQ(map().GetMapLevelData(1).size(), 2u);
    EXPECT_EQ(map().GetMapLevelData(1)[1].id, 2);
    ASSERT_EQ(map().GetMapLevelData(10).size(), 1u);
    EXPECT_EQ(map().GetMapLevelData(10)[0].id, 4);
    EXPECT_EQ(map().GetMapLevelData(3).size(), 1u);
    EXPECT_TRUE(map().GetMapLevelData(4).empty());
    EXPECT_TRUE(map().GetMapLevelData(0).empty());
    EXPECT_TRUE(map().GetMapLevelData(11).empty());
}

// Seven points are loaded and five are on pages. The two left over stay in the full list and share
// a single log line, which names level 5.
TEST_F(LevelMapDataTest, APointOutsideThePagesIsOnNoPageAndLoggedOnce) {
    std::size_t onPages = 0;
    for (int page = 1; page <= LevelMapData::kPageCount; ++page) {
        onPages += map().GetMapLevelData(page).size();
    }
    EXPECT_EQ(onPages, 5u) << "page 11 and the missing page are on no page";
    EXPECT_EQ(warningsContaining("CSV/Point.csv: level 5 is on page 11"), 1);
    EXPECT_EQ(warningsContaining("CSV/Point.csv"), 1) << "one line for the file";
}

TEST_F(LevelMapDataTest, LookupByIdTakesTheFirstMatchAndFallsBackToTheLastPoint) {
    EXPECT_FLOAT_EQ(map().GetUserLevelDataByID(4).x, 380.0f);
    // No point has id 99, so the last point answers: page 3, x 999.
    EXPECT_EQ(map().GetUserLevelDataByID(99).page, 3);
    EXPECT_FLOAT_EQ(map().GetUserLevelDataByID(99).x, 999.0f);
}

TEST_F(LevelMapDataTest, AMissingTableLeavesTheMapWithoutPoints) {
    // The path changes before the first map() call, so the table is already out of reach when the
    // map loads.
    useSearchPaths({tempDir_});
    EXPECT_TRUE(map().GetUserLevelData().empty());
    // With no last point to fall back on, the lookup gives a point with id 0.
    EXPECT_EQ(map().GetUserLevelDataByID(1).id, 0);
    map().initData();
    EXPECT_TRUE(map().GetUserLevelData().empty());
}

} // namespace
