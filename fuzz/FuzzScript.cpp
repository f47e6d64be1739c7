// Script files on any bytes: a script read whole is refused with a line number or read into
// commands that keep the rules the player relies on (times in order, within the run's hour).

#include "FuzzFiles.h"
#include "host/Script.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!parseScript(text, commands, error)) {
        if (error.rfind("line ", 0) != 0) {
            std::abort(); // a refusal always names its line
        }
        return 0;
    }
    double last = 0.0;
    for (const ScriptCommand& command : commands) {
        if (command.at < last || command.at > kScriptTimeCap || command.line < 1) {
            std::abort();
        }
        last = command.at;
    }
    return 0;
}
