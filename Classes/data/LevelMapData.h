#pragma once
// The level points of the scrolling level map ("CSV/Point.csv"), grouped by map page.

#include <array>
#include <string>
#include <vector>

/// One level point of the map.
struct UserLevelData {
    int id = 0;    ///< level number
    float x = 0;   ///< horizontal position of the level button on its page
    float y = 0;   ///< vertical position, downwards from the top of a page 1280 units high
    int extra = 0; ///< read, not used
    int page = 0;  ///< map page, 1 to 10
};

/// The process-wide level-point table.
class LevelMapData {
public:
    /// Number of map pages.
    static constexpr int kPageCount = 10;

    /// The table, created and loaded on first use from the shared state's level-point path.
    static LevelMapData* ShareLevelMapData();
    /// Deletes the table; the next use creates and loads a new one.
    static void destroyInstance();

    /// Loads the level points once; later calls do nothing.
    void initData();
    /// Every point in file order.
    const std::vector<UserLevelData>& GetUserLevelData() const { return points_; }
    /// The points of page (1 to 10) in file order; none for any other page.
    const std::vector<UserLevelData>& GetMapLevelData(int page) const;
    /// The first point with this level number; the last point when none has it (an empty point
    /// when the table is empty).
    UserLevelData GetUserLevelDataByID(int id) const;

private:
    explicit LevelMapData(std::string path) : path_(std::move(path)) {}
    std::string path_;
    bool loaded_ = false;
    std::vector<UserLevelData> points_;
    std::array<std::vector<UserLevelData>, kPageCount> pages_;
};
