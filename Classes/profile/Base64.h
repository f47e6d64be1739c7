#pragma once
// Standard Base64 ("A–Z a–z 0–9 + /", "=" padding), the encoding of every counter in saved games.

#include <string>
#include <string_view>

/// bytes encoded, padded with "=" to a multiple of four characters.
std::string base64Encode(std::string_view bytes);

/// The bytes encoded by text up to its first "=" or first character outside the alphabet; a trailing
/// partial group yields only its whole bytes. Never fails: bad input just ends the decoding early.
std::string base64DecodePrefix(std::string_view text);
