/*
 * Builds names from patterns and parts, passing each result through boundedName, which enforces
 * the length limit.
 */
#include "board/NameFormat.h"

#include "stage/Log.h"

std::string boundedName(std::string name) {
    if (name.size() > kMaxNameLength) {
        // Logged before the cut, so the line shows the whole name.
        STAGE_LOG_WARN("board", "%s: name longer than %zu characters, cut", name.c_str(), kMaxNameLength);
        name.resize(kMaxNameLength);
    }
    return name;
}

std::string fillNumberPattern(const std::string& pattern, int value) {
    std::string out;
    const std::string number = std::to_string(value);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
            out += number;
            ++i;
        } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            // Steps over the second '%' so that it cannot start a new placeholder: "%%d" gives
            // "%d", not "%" and a number.
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return boundedName(std::move(out));
}

std::string joinName(const std::string& base, const std::string& suffix) {
    return boundedName(base + "_" + suffix);
}
