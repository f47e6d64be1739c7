/*
 * Checks the readers that take an int or a float from the start of a text and ignore what follows
 * it. A text with no number at its start gives 0.
 */
#include "profile/DecimalText.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// Leading blanks and one sign are accepted, but the sign must touch its digits, so "- 5" gives 0.
// Numbers too large for an int stop at its limits.
TEST(DecimalTextTest, ReadsTheNumberAtTheStartOfText) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},
        {"  \t-7 apples", -7},
        {"+3", 3},
        {"007", 7},
        {"12 34", 12},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},
        {"3.9", 3},
        {"2147483647", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leadingDecimalInt(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(DecimalTextTest, ReadsADecimalFractionAtTheStartOfText) {
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"180", 180.0f}, {" 12.5", 12.5f}, {"+0.25x", 0.25f}, {"-3e2", -300.0f}, {"", 0.0f}, {"x1", 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(leadingDecimalFloat(c.text), c.value) << '"' << c.text << '"';
    }
}

} // namespace
