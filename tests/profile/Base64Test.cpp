#include "profile/Base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64Test, EncodesTheStandardAlphabetWithPadding) {
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"", ""},        {"0", "MA=="},          {"15", "MTU="},
        {"150", "MTUw"}, {"123456", "MTIzNDU2"}, {"\xFB\xFF", "+/8="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64Encode(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(base64DecodePrefix(c.text), c.bytes) << c.text;
    }
}

TEST(Base64Test, DecodingStopsAtPaddingOrTheFirstStrayCharacter) {
    const struct {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"MTU=MTU=", "15"},   // padding ends the value
        {"MTU", "15"},        // a partial group yields its whole bytes
        {"M", ""},            // six bits make no byte
        {"MT*U", "1"},        // the stray character ends it after one byte
        {"*MTU=", ""},        // nothing before the stray character
        {"MTIz NDU2", "123"}, // a blank is stray too
        {"MTIzNDU2\n", "123456"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64DecodePrefix(c.text), c.bytes) << c.text;
    }
}

TEST(Base64Test, EveryByteValueSurvivesARoundTrip) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    for (std::size_t length = 0; length <= 5; ++length) {
        const std::string part = bytes.substr(0, length) + bytes.substr(256 - length);
        EXPECT_EQ(base64DecodePrefix(base64Encode(part)), part);
    }
    EXPECT_EQ(base64DecodePrefix(base64Encode(bytes)), bytes);
}

} // namespace
