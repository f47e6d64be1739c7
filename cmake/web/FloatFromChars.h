#pragma once
// The web build's C++ library (emscripten 3.1.6's libc++) has std::from_chars for integers only.
// This header, forced into every file of the web build, adds the floating-point overloads the
// code uses, with the same contract: no leading blanks or plus sign, no hexadecimal prefix, the
// "C" locale (the only one emscripten has), and result_out_of_range when the value does not fit.

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace std {

namespace quellmoor_web {

template <class Float, class Convert>
from_chars_result fromChars(const char* first, const char* last, Float& value, Convert convert) {
    constexpr ptrdiff_t kLongest = 255; // longer number texts are not numbers the game reads
    const ptrdiff_t length = last - first;
    const char* digits = first + (length > 0 && *first == '-' ? 1 : 0);
    const bool hexadecimal = last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (length <= 0 || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r')) {
        return {first, errc::invalid_argument};
    }
    char text[kLongest + 1];
    const ptrdiff_t used = hexadecimal ? digits + 1 - first : (length < kLongest ? length : kLongest);
    memcpy(text, first, static_cast<size_t>(used));
    text[used] = '\0';
    char* end = nullptr;
    errno = 0;
    const Float parsed = convert(text, &end);
    if (end == text) {
        return {first, errc::invalid_argument};
    }
    if (errno == ERANGE) {
        return {first + (end - text), errc::result_out_of_range};
    }
    value = parsed;
    return {first + (end - text), errc()};
}

} // namespace quellmoor_web

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return quellmoor_web::fromChars(first, last, value, [](const char* t, char** e) { return strtod(t, e); });
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return quellmoor_web::fromChars(first, last, value, [](const char* t, char** e) { return strtof(t, e); });
}

} // namespace std
