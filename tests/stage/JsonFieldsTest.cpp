/*
 * Runs JSON text through the parser and then through a JsonFields reader bound to a name and an
 * error string. The reader is asked for members one after another, then told to reject whatever
 * was not asked for, and the test looks at the outputs and the error text. The error string is
 * shared between the test and the reader, so it must outlive the reader.
 */
#include "stage/JsonFields.h"

#include <gtest/gtest.h>

namespace {

using stage::JsonFields;

// Uses EXPECT and not ASSERT because gtest's ASSERT macros need a function returning void; after a
// failed parse the caller still gets the document.
rapidjson::Document parsed(const std::string& text) {
    rapidjson::Document document;
    std::string error;
    EXPECT_TRUE(stage::parseJsonText(text, document, error)) << error;
    return document;
}

TEST(JsonFieldsTest, ReadsTypedMembersAndLeavesAbsentOnesAlone) {
    rapidjson::Document d = parsed(R"({"f": 1.5, "i": 3, "b": true, "s": "x", "v": [1, 2],
                                       "c3": [1, 2, 3], "c4": [1, 2, 3, 4]})");
    std::string error;
    JsonFields f(d, "thing", error);
    float number = 0;
    int whole = 0;
    bool flag = false;
    std::string text;
    stage::Vec2 point;
    stage::Color3B rgb;
    stage::Color4B rgba;
    // Starts with alpha 9, so the 255 expected below proves that a three-number colour overwrites
    // alpha instead of leaving it.
    stage::Color4B opaque{9, 9, 9, 9};
    int absent = 42;
    f.optional("f", number);
    f.optional("i", whole);
    f.optional("b", flag);
    f.optional("s", text);
    f.optional("v", point);
    f.optional("c3", rgb);
    f.optional("c4", rgba);
    f.optional("c3", opaque);
    f.optional("nothing", absent);
    // Has to come after the reads: a member counts as known once it has been asked for, and asking
    // for the absent "nothing" does no harm.
    f.rejectUnknownMembers();
    EXPECT_TRUE(f.ok()) << error;
    EXPECT_EQ(number, 1.5f);
    EXPECT_EQ(whole, 3);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "x");
    EXPECT_EQ(point, stage::Vec2(1, 2));
    EXPECT_EQ(rgb, (stage::Color3B{1, 2, 3}));
    EXPECT_EQ(rgba, (stage::Color4B{1, 2, 3, 4}));
    EXPECT_EQ(opaque, (stage::Color4B{1, 2, 3, 255}));
    EXPECT_EQ(absent, 42);
}

TEST(JsonFieldsTest, ReportsTheFirstProblemWithWhereItIs) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"i": 1.5})", "thing: \"i\" must be a whole number"},
        {R"({"c": [1, 2, 256]})", "thing: \"c\" must be [r, g, b] with values 0..255"},
        {R"({"i": 1, "typo": 2})", "thing: unknown field \"typo\""},
        {R"({"c": [0, 0, 0], "i": "x"})", "thing: \"i\" must be a whole number"},
        {R"({})", "thing: \"i\" is missing"},
        {R"([1])", "thing: must be a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rapidjson::Document d = parsed(c.text);
        std::string error;
        JsonFields f(d, "thing", error);
        int whole = 0;
        stage::Color3B color;
        f.optional("c", color);
        f.required("i", whole);
        f.rejectUnknownMembers();
        // Every case has already failed by now, so this message must not replace the first one.
        f.fail("a later problem");
        EXPECT_FALSE(f.ok());
        EXPECT_EQ(error, c.expected);
    }
}

TEST(JsonFieldsTest, TextThatIsNotJsonNamesTheOffset) {
    rapidjson::Document d;
    std::string error;
    EXPECT_FALSE(stage::parseJsonText("{\"a\": }", d, error));
    // In {"a": } the closing brace, where a value should begin, is the character at index 6.
    EXPECT_NE(error.find("offset 6"), std::string::npos) << error;
}

} // namespace
