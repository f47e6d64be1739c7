/*
 * Feeds short strings to the point and number parsers and checks that good text gives the right
 * value while damaged text is refused and leaves the caller's output as it was.
 */
#include "stage/physics/PlistText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(PlistTextTest, PointsAsPhysicsEditorWritesThemAndAsPeopleTypeThem) {
    struct Case {
        const char* text;
        float x;
        float y;
    };
    const Case cases[] = {
        {"{ 0.5000,0.2500 }", 0.5f, 0.25f},
        {"{-12.5,7}", -12.5f, 7.0f},
        {"  {1e1 ,  -2E-1}\n", 10.0f, -0.2f},
        {"{0,0}", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        stage::Vec2 p{99.0f, 99.0f};
        ASSERT_TRUE(stage::parsePointText(c.text, p)) << c.text;
        EXPECT_FLOAT_EQ(p.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.text;
    }
}

TEST(PlistTextTest, DamagedPointsAreRefusedAndLeaveTheOutputAlone) {
    // 1e39 is past the float range of about 3.4e38, while 0x10, nan and a leading plus are forms
    // that C's strtof would take but this format refuses.
    const char* cases[] = {"",       "{}",       "{1}",     "{1;2}",  "1,2",      "{1,2",
                           "{1,2}x", "{1,2,3}",  "{a,2}",   "{1,2b}", "{nan,1}",  "{1,inf}",
                           "{,2}",   "{1e39,0}", "{1 2,3}", "{ , }",  "{0x10,1}", "{+1,2}"};
    for (const char* text : cases) {
        stage::Vec2 p{7.0f, 8.0f};
        EXPECT_FALSE(stage::parsePointText(text, p)) << '"' << text << '"';
        EXPECT_EQ(p, (stage::Vec2{7.0f, 8.0f})) << text;
    }
}

TEST(PlistTextTest, NumbersMustBeWholeAndFinite) {
    float value = 0.0f;
    ASSERT_TRUE(stage::parseNumberText(" 32 ", value));
    EXPECT_FLOAT_EQ(value, 32.0f);
    ASSERT_TRUE(stage::parseNumberText("-0.125", value));
    EXPECT_FLOAT_EQ(value, -0.125f);
    // "32px" and "1 2" start with a good number, so a parser that stopped at the first odd
    // character would pass them. 1e400 overflows even a double.
    for (const char* text : {"", " ", "32px", "3,5", "1e400", "-nan", "infinity", "1 2"}) {
        value = 5.0f;
        EXPECT_FALSE(stage::parseNumberText(text, value)) << '"' << text << '"';
        EXPECT_EQ(value, 5.0f) << text;
    }
}

} // namespace
