#pragma once
// Numbers written as decimal text, read the forgiving way the game's files and saved values need:
// leading blanks, an optional sign, then as many digits as there are; anything else ends the number.

#include <string_view>

/// The number at the start of text; 0 when it starts with no digits. Saturates at the int range.
int leadingDecimalInt(std::string_view text);

/// The decimal number (digits, point, exponent) at the start of text; 0 when there is none.
float leadingDecimalFloat(std::string_view text);
