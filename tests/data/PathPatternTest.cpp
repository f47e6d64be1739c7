/*
 * Checks the helper that writes a number into a path pattern. It returns an optional that is empty
 * when the finished path is too long, and logs a warning in that case.
 */
#include "data/PathPattern.h"

#include "data/GameDataTestFixture.h"

namespace {

class PathPatternTest : public GameDataTestFixture {};

TEST_F(PathPatternTest, FillsEveryNumberPlaceholder) {
    const struct {
        const char* pattern;
        int number;
        const char* path;
    } cases[] = {
        {"Level/Level_%d.json", 12, "Level/Level_12.json"},
        {"Gem/gem%d/gem%d.ExportJson", 3, "Gem/gem3/gem3.ExportJson"},
        {"plain.json", 4, "plain.json"},
        {"100%%/x%d", -2, "100%/x-2"},
        {"%s_%x_%", 1, "%s_%x_%"}, // other directives are plain text, never read as formats
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatPathPattern(c.pattern, c.number), std::optional<std::string>(c.path)) << c.pattern;
    }
}

TEST_F(PathPatternTest, APathLongerThanSixtyThreeCharactersIsRefused) {
    const std::string fits = std::string(60, 'a') + "%d"; // 63 characters with a three-digit number
    EXPECT_EQ(formatPathPattern(fits, 100)->size(), 63u);
    // Four digits make 60 + 4 = 64 characters, one over the limit, so the length that counts is
    // that of the finished path and not of the pattern.
    EXPECT_FALSE(formatPathPattern(fits, 1000).has_value());
    EXPECT_EQ(warningsContaining("more than the 63"), 1);
}

} // namespace
