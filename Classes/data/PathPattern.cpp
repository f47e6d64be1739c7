/*
 * Fills a number into a path pattern in one pass from left to right, then refuses a result that is
 * too long.
 */
#include "data/PathPattern.h"

#include "stage/Log.h"

std::optional<std::string> formatPathPattern(const std::string& pattern, int number) {
    const std::string digits = std::to_string(number);
    std::string path;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Both characters of a pair are consumed together, so with 7 "a%%d" gives "a%d", and "%5d"
        // is copied unchanged.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
            path += digits;
            ++i;
        } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
            path += '%';
            ++i;
        } else {
            path += pattern[i];
        }
    }
    if (path.size() > kMaxPatternPathLength) {
        STAGE_LOG_WARN("data", "%s: the path for %d has %zu characters, more than the %zu a path may have",
                       pattern.c_str(), number, path.size(), kMaxPatternPathLength);
        return std::nullopt;
    }
    return path;
}
