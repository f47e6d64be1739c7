/*
 * Decimal parsing that accepts text only when strtol consumes all of it: "12x" and "" fail, "12"
 * passes.
 */
#include "host/WholeNumber.h"

#include <cstdlib>

bool parseWholeNumber(const std::string& text, long low, long high, int& out) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    out = static_cast<int>(parsed);
    return true;
}
