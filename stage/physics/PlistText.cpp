/*
 * Turns property-list text into numbers and points by trimming, parsing and then checking that
 * nothing is left over. parsePointText() cuts the braces and the comma away and hands both halves
 * to parseNumberText(), so the two share one set of rules.
 */
#include "stage/physics/PlistText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace stage {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

bool parseNumberText(std::string_view text, float& out) {
    text = trimmed(text);
    if (text.empty()) {
        return false;
    }
    // Parsed as double so that the range can be checked before narrowing: "1e39" is a valid double
    // but is refused as too large for a float.
    double value = 0.0;
    // from_chars ignores the locale, so "1.5" reads the same everywhere.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        std::fabs(value) > double{std::numeric_limits<float>::max()}) {
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool parsePointText(std::string_view text, Vec2& out) {
    text = trimmed(text);
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') {
        return false;
    }
    std::string_view inside = text.substr(1, text.size() - 2);
    // Splits at the first comma; "{1,2,3}" leaves "2,3" for y, which fails.
    std::size_t comma = inside.find(',');
    if (comma == std::string_view::npos) {
        return false;
    }
    float x = 0.0f;
    float y = 0.0f;
    if (!parseNumberText(inside.substr(0, comma), x) || !parseNumberText(inside.substr(comma + 1), y)) {
        return false;
    }
    out = Vec2{x, y};
    return true;
}

} // namespace stage
