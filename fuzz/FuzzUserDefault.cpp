// The settings store's file on any bytes: what loading it leaves must read back without fault.

#include "FuzzFiles.h"
#include "stage/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    fuzz::clearScratchFolder(); // a damaged store is moved aside, not overwritten
    const std::string path = fuzz::writeScratchFile("store/UserDefault.json", data, size);
    stage::UserDefault& store = stage::UserDefault::getInstance();
    store.setFilePath(path);
    for (const char* key : {"unlocked", "gold", "isMusicOn", "level_1_star", ""}) {
        static_cast<void>(store.hasKey(key));
        static_cast<void>(store.getBoolForKey(key));
        static_cast<void>(store.getIntegerForKey(key));
        static_cast<void>(store.getFloatForKey(key));
        static_cast<void>(store.getStringForKey(key));
    }
    return 0;
}
