/*
 * Packs bytes into Base64 text and unpacks them again, with no state kept between calls. The
 * encoder takes three bytes at a time and pads the remainder; the decoder gathers six bits per
 * character and emits a byte whenever eight are waiting.
 */
#include "profile/Base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the position of c in kAlphabet, so the ranges here must match its order; -1 marks any
// other character, "=" included.
int sextetOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

} // namespace

std::string base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        unsigned group = static_cast<unsigned char>(bytes[i]) << 16 |
                         static_cast<unsigned char>(bytes[i + 1]) << 8 |
                         static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[group >> 18 & 63];
        out += kAlphabet[group >> 12 & 63];
        out += kAlphabet[group >> 6 & 63];
        out += kAlphabet[group & 63];
    }
    // One byte left gives two characters and "==", two give three and "=". The text "0" becomes
    // "MA==".
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) {
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out += kAlphabet[group >> 18 & 63];
        out += kAlphabet[group >> 12 & 63];
        out += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::string base64DecodePrefix(std::string_view text) {
    std::string out;
    unsigned bits = 0;
    int bitCount = 0;
    for (char c : text) {
        int sextet = sextetOf(c);
        if (sextet < 0) {
            break; // "=" and every stray character end the value
        }
        // At most 12 bits are pending here, so 16 are enough. "MA" gives 12 and 0: 768 >> 4 is 48,
        // the character "0".
        bits = (bits << 6 | static_cast<unsigned>(sextet)) & 0xFFFFu;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out += static_cast<char>(bits >> bitCount & 0xFFu);
        }
    }
    return out;
}
