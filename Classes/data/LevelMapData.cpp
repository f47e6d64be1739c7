/*
 * Builds the table of level points from a comma-separated file and answers lookups by page and by
 * level number. ShareLevelMapData fetches the path from GlobalData, stores a new table and loads
 * it. Each point is kept in the file-order list, and a copy goes into the list of its page when
 * that page exists.
 */
#include "data/LevelMapData.h"

#include "data/GlobalData.h"
#include "data/HCSVFile.h"
#include "data/ProcessWide.h"
#include "profile/DecimalText.h"
#include "stage/Log.h"

namespace {

using Shared = ProcessWide<LevelMapData>;

} // namespace

LevelMapData* LevelMapData::ShareLevelMapData() {
    if (!Shared::find()) {
        // Asking the shared state for the path may create it, and its start-up loads this table:
        // look again before making one.
        std::string path = GlobalData::sharedGlobalData()->getLevelPointFilePath();
        if (!Shared::find()) {
            // The table is in its slot before it loads, so a nested request during initData finds
            // it instead of making a second one.
            Shared::reset(new LevelMapData(std::move(path)));
            Shared::find()->initData();
        }
    }
    return Shared::find();
}

void LevelMapData::destroyInstance() {
    Shared::reset();
}

void LevelMapData::initData() {
    if (loaded_) {
        return;
    }
    // Set before the file is opened, so a failed load is not tried again on this object.
    loaded_ = true;
    HCSVFile file(",");
    if (!file.openFile(path_)) {
        return; // the map has no points; the reader has logged why
    }
    int misplaced = 0;
    // Row 0 is skipped; a file with one row or none gives no points.
    for (int row = 1; row < file.getRowCount(); ++row) {
        UserLevelData point;
        point.id = leadingDecimalInt(file.getData(row, 0));
        point.x = leadingDecimalFloat(file.getData(row, 1));
        point.y = leadingDecimalFloat(file.getData(row, 2));
        point.extra = leadingDecimalInt(file.getData(row, 3));
        point.page = leadingDecimalInt(file.getData(row, 4));
        points_.push_back(point);
        // Pages count from 1 and the array from 0: page 10 goes to index 9, while a point on page
        // 11 can still be found by its level number.
        if (point.page >= 1 && point.page <= kPageCount) {
            pages_[static_cast<std::size_t>(point.page - 1)].push_back(point);
        } else if (misplaced++ == 0) {
            STAGE_LOG_WARN("data", "%s: level %d is on page %d, outside pages 1 to %d; it is on no page",
                           path_.c_str(), point.id, point.page, kPageCount);
        }
    }
}

const std::vector<UserLevelData>& LevelMapData::GetMapLevelData(int page) const {
    static const std::vector<UserLevelData> kNoPoints;
    if (page < 1 || page > kPageCount) {
        return kNoPoints;
    }
    return pages_[static_cast<std::size_t>(page - 1)];
}

UserLevelData LevelMapData::GetUserLevelDataByID(int id) const {
    for (const UserLevelData& point : points_) {
        if (point.id == id) {
            return point;
        }
    }
    // A caller that needs an exact match must compare the id: with levels 1, 2 and 3 loaded,
    // asking for 7 returns point 3.
    return points_.empty() ? UserLevelData{} : points_.back();
}
