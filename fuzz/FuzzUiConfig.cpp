// The UI and economy configuration on any bytes, with the look-ups the menus make into it.

#include "FuzzFiles.h"
#include "data/UiConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    const std::string path = fuzz::writeScratchFile("UI/ui_cfg.json", data, size);
    UiConfig::destroyInstance();
    UiConfig& config = *UiConfig::getInstance();
    if (!config.InitUiConfig(path)) {
        return 0;
    }
    for (int level = -1; level <= 3; ++level) {
        static_cast<void>(config.getHaveGuid(level));
        static_cast<void>(config.getGuidPicArray(level));
    }
    return 0;
}
