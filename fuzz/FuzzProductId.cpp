// A product id from the host's store on any bytes: only the game's five coin packs are credited.

#include "FuzzFiles.h"
#include "app/HostCallbacks.h"
#include "data/UiConfig.h"

#include <cstdlib>

namespace {

// A configuration with the five coin packs, so that a known product is credited.
void configureCoinPacks() {
    static const bool configured = [] {
        static const char kPacks[] = R"({"shop":[{"goldnumber":1},{"goldnumber":2},{"goldnumber":3},)"
                                     R"({"goldnumber":4},{"goldnumber":5}]})";
        const std::string path = fuzz::writeScratchFile(
            "UI/ui_cfg.json", reinterpret_cast<const std::uint8_t*>(kPacks), sizeof kPacks - 1);
        return UiConfig::getInstance()->InitUiConfig(path);
    }();
    if (!configured) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    configureCoinPacks();
    const std::string productId(reinterpret_cast<const char*>(data), size);
    const bool credited = hostPaySucc(productId);
    const bool known = productId.size() == 16 && productId.compare(0, 15, "quellmoor.coins") == 0 &&
                       productId[15] >= '1' && productId[15] <= '5';
    if (credited != known) {
        std::abort(); // something other than a coin pack was credited, or a coin pack was not
    }
    return 0;
}
