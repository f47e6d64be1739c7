// A level file on any bytes.

#include "FuzzFiles.h"
#include "data/LevelData.h"

// Writes the input to a scratch file and loads it through a new LevelData, ignoring whether
// loading succeeded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    const std::string path = fuzz::writeScratchFile("Level/Level_1.json", data, size);
    LevelData::destroyInstance();
    static_cast<void>(LevelData::getInstance()->loadFile(path));
    return 0;
}
