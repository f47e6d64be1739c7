// The CSV reader on any bytes: every row and cell it reads can be looked up, found and split again;
// and the same bytes as the level-point table of the map, paged and looked up by level.

#include "FuzzFiles.h"
#include "data/HCSVFile.h"
#include "data/LevelMapData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    const std::string path = fuzz::writeScratchFile("CSV/Point.csv", data, size);
    HCSVFile file(",");
    if (!file.openFile(path)) {
        return 0;
    }
    for (int row = -1; row <= file.getRowCount(); ++row) {
        for (int col = -1; col <= file.getColumnCount(); ++col) {
            std::vector<std::string> parts;
            HCSVFile::StringSplit(file.getData(row, col), parts, ';');
        }
    }
    const int lastRow = file.getRowCount() - 1;
    for (int col = -1; col <= file.getColumnCount(); ++col) {
        static_cast<void>(file.findColsData(col, file.getData(lastRow, col)));
    }

    LevelMapData::destroyInstance();
    LevelMapData& points = *LevelMapData::ShareLevelMapData();
    for (int page = 0; page <= LevelMapData::kPageCount + 1; ++page) {
        static_cast<void>(points.GetMapLevelData(page));
    }
    static_cast<void>(points.GetUserLevelDataByID(1));
    return 0;
}
