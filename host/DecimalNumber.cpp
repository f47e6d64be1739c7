/*
 * Turns option text into a range-checked float by way of strtod.
 */
#include "host/DecimalNumber.h"

#include <cmath>
#include <cstdlib>

bool parseDecimalNumber(const std::string& text, double low, double high, float& out) {
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // Empty text also leaves end on a terminator, so it needs its own test.
    if (text.empty() || *end != '\0' || !std::isfinite(parsed) || parsed < low || parsed > high) {
        return false;
    }
    out = static_cast<float>(parsed);
    return true;
}
