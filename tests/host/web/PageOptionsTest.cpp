/*
 * Checks parsePageOptions, which turns a page's query string into a PageOptions and reports a
 * refusal through its return value and an error text. Each test hands it literal queries and reads
 * back the simulated services, the level and the host's settings. Every parse starts from a fresh
 * PageOptions, so no query sees what another one set.
 */
#include "PageOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(PageOptionsTest, ReadsTheSimulatedPhoneAndTheGameFromTheQueryString) {
    PageOptions options;
    std::string error;
    ASSERT_TRUE(
        parsePageOptions("?video=ready&video-reward=50&offers=1&native-ads&icon=0&level=3&size=1080x1920"
                         "&seed=7&test=1",
                         options, error))
        << error;
    EXPECT_TRUE(options.services.videoReady);
    EXPECT_EQ(options.services.videoReward, 50);
    EXPECT_TRUE(options.services.offers);
    // A bare name such as native-ads counts as on, while icon needs its 0 to be off.
    EXPECT_TRUE(options.services.nativeAds);
    EXPECT_FALSE(options.services.icon);
    EXPECT_FALSE(options.services.videoFails);
    ASSERT_TRUE(options.level.has_value());
    EXPECT_EQ(*options.level, 3);
    EXPECT_FLOAT_EQ(options.host.screenSize.width, 1080);
    EXPECT_FLOAT_EQ(options.host.screenSize.height, 1920);
    ASSERT_TRUE(options.host.seed.has_value());
    EXPECT_EQ(*options.host.seed, 7);
    EXPECT_TRUE(options.testHooks);
}

TEST(PageOptionsTest, AnEmptyQueryIsThePhoneWithoutServices) {
    // The lone question mark and the empty pieces between ampersands are skipped, not refused as
    // unknown names.
    for (const char* query : {"", "?", "?&&"}) {
        PageOptions options;
        std::string error;
        ASSERT_TRUE(parsePageOptions(query, options, error)) << query << ": " << error;
        EXPECT_FALSE(options.services.videoReady);
        EXPECT_FALSE(options.services.offers);
        EXPECT_FALSE(options.level.has_value());
        EXPECT_FALSE(options.testHooks);
        EXPECT_FLOAT_EQ(options.host.screenSize.width, 720);
    }
}

TEST(PageOptionsTest, DecodesEscapes) {
    PageOptions options;
    std::string error;
    // Names are decoded as well as values: %65 is e, %61 is a and %78 is x, which gives
    // video=ready and size=720x1280.
    ASSERT_TRUE(parsePageOptions("?vid%65o=re%61dy&size=720%781280", options, error)) << error;
    EXPECT_TRUE(options.services.videoReady);
    EXPECT_FLOAT_EQ(options.host.screenSize.height, 1280);
}

TEST(PageOptionsTest, RefusesUnknownNamesAndMalformedValuesNamingThem) {
    const struct {
        const char* query;
        // Text the error must contain: the unknown name, the bad value, or for level=0 the
        // option's name.
        const char* named;
    } cases[] = {
        {"?bogus=1", "bogus"}, {"?video=maybe", "maybe"}, {"?video-reward=-1", "-1"}, {"?level=0", "level"},
        {"?level=3x", "3x"},   {"?size=huge", "huge"},    {"?headless", "headless"},  {"?level=%", "%"},
    };
    for (const auto& c : cases) {
        PageOptions options;
        std::string error;
        EXPECT_FALSE(parsePageOptions(c.query, options, error)) << c.query;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.query << ": " << error;
    }
}

} // namespace
