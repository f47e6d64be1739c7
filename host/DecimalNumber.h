#pragma once
// Decimal numbers given on the host's command line.

#include <string>

/// Stores text in out when it is a finite decimal number in [low, high]; false, leaving out alone,
/// when not.
[[nodiscard]] bool parseDecimalNumber(const std::string& text, double low, double high, float& out);
