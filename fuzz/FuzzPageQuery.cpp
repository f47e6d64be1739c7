// The page's query string on any bytes: read into the game's options or refused with a message.

#include "FuzzFiles.h"
#include "PageOptions.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    PageOptions options;
    std::string error;
    if (!parsePageOptions(std::string(reinterpret_cast<const char*>(data), size), options, error)) {
        if (error.empty()) {
            std::abort(); // a refusal says why
        }
        return 0;
    }
    if (options.level && *options.level < 1) {
        std::abort();
    }
    if (options.host.screenSize.width < 1 || options.host.screenSize.height < 1) {
        std::abort();
    }
    return 0;
}
