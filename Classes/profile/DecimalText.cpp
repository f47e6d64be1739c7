/*
 * Reads a number from the front of a text without ever reporting failure. Both readers skip blanks
 * first, then the integer one gathers digits by hand and clamps, while the float one relies on
 * std::from_chars.
 */
#include "profile/DecimalText.h"

#include <charconv>
#include <climits>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    return text.substr(i);
}

} // namespace

int leadingDecimalInt(std::string_view text) {
    text = skipBlanks(text);
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate towards the sign's side so that INT_MIN is reachable; stop growing at the limit.
    long long value = 0;
    // Digits past the limit are still consumed but no longer added, so the long long cannot
    // overflow: eleven nines stop growing at ten and end as INT_MAX.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value <= static_cast<long long>(INT_MAX) + 1) {
            value = value * 10 + (text[i] - '0');
        }
    }
    if (negative) {
        return value > static_cast<long long>(INT_MAX) + 1 ? INT_MIN : static_cast<int>(-value);
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

float leadingDecimalFloat(std::string_view text) {
    text = skipBlanks(text);
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1); // from_chars takes no plus sign
    }
    float value = 0.0f;
    // The decimal separator is a point in any locale. Out-of-range text such as "1e99" gives 0
    // here, not a clamped value.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0.0f;
}
