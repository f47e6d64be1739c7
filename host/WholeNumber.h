#pragma once
// Whole numbers given on the host's command line or the page's query string.

#include <string>

/// Stores text in out when it is a whole number in [low, high]; false, leaving out alone, when not.
[[nodiscard]] bool parseWholeNumber(const std::string& text, long low, long high, int& out);
