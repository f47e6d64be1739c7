// The level map's point table on any bytes, as the game meets it on a first start: read, paged,
// and a new profile written with a record for every level point.

#include "FuzzFiles.h"
#include "data/GlobalData.h"
#include "data/LevelMapData.h"
#include "data/SharedGameData.h"
#include "profile/UserData.h"
#include "stage/UserDefault.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    fuzz::clearScratchFolder();
    static_cast<void>(fuzz::writeScratchFile("CSV/Point.csv", data, size));
    stage::UserDefault::getInstance().setFilePath(fuzz::scratchFolder() + "store/UserDefault.json");
    destroySharedGameData();
    GlobalData::sharedGlobalData(); // the start-up reads the points and writes the first profile
    const LevelMapData& points = *LevelMapData::ShareLevelMapData();
    std::size_t paged = 0;
    for (int page = 0; page <= LevelMapData::kPageCount + 1; ++page) {
        paged += points.GetMapLevelData(page).size();
    }
    if (paged > points.GetUserLevelData().size()) {
        std::abort(); // a point is on one page at most
    }
    for (const UserLevelData& point : points.GetUserLevelData()) {
        static_cast<void>(points.GetUserLevelDataByID(point.id));
    }
    static_cast<void>(UserData::sharedUserData()->GetUnlockLevel());
    destroySharedGameData();
    return 0;
}
