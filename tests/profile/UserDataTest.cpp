/*
 * Checks how the player's profile is kept in the key-value store: counters are written through the
 * profile as Base64 of their decimal text and decoded again when read. The tests work from both
 * ends, reading the raw store after a profile write or planting raw text and reading it through
 * the profile. Both are shared instances, so a test of what is on disk points the store at its
 * file again and destroys the profile before it reads. The last test follows the reports that a
 * stored unlock level sends out.
 */
#include "profile/UserData.h"

#include "data/GameDataTestFixture.h"
#include "profile/Base64.h"
#include "stage/UserDefault.h"

#include <iterator>
#include <vector>

namespace {

class UserDataTest : public GameDataTestFixture {
protected:
    // Fetched on each call rather than kept, since destroyInstance would leave a held reference
    // dangling.
    UserData& profile() { return *UserData::sharedUserData(); }
    stage::UserDefault& store() { return stage::UserDefault::getInstance(); }
};

TEST_F(UserDataTest, AFreshProfileUnlocksLevelOneAndCountsNothing) {
    EXPECT_EQ(profile().GetUnlockLevel(), 1);
    EXPECT_EQ(profile().GetUserGold(), 0);
    EXPECT_EQ(profile().GetXXSkillNum(3), 0);
    EXPECT_EQ(profile().GetLevelStarNum(7), 0);
    EXPECT_EQ(profile().GetLevelScore(7), 0);
    EXPECT_EQ(profile().GetLevelHighScore(7), 0);
    EXPECT_EQ(profile().GetDesignLevelNum(), 0);
    EXPECT_FALSE(profile().GetLevelDataInited());
    EXPECT_TRUE(profile().GetIsSoundOn());
    EXPECT_TRUE(profile().GetIsMusicOn());
    EXPECT_EQ(profile().getCurrentLevel(), 1);
}

TEST_F(UserDataTest, CountersAreStoredAsTheBase64OfTheirDecimalText) {
    // Zero is stored as the text "0", so the key holds "MA==" rather than staying absent.
    profile().SetUserGold(0);
    EXPECT_EQ(store().getStringForKey("USER_GOLD"), "MA==");
    EXPECT_EQ(profile().GetUserGold(), 0);

    profile().SetUserGold(15);
    // The first argument becomes part of the key: skill 4 with count 2 is stored under
    // SKILL_NUM_4.
    profile().SetXXSkillNum(4, 2);
    profile().SetLevelStarNum(3, 3);
    profile().SetUnlockLevel(12, true);
    EXPECT_EQ(store().getStringForKey("USER_GOLD"), "MTU=");
    EXPECT_EQ(store().getStringForKey("SKILL_NUM_4"), base64Encode("2"));
    EXPECT_EQ(store().getStringForKey("LEVEL_STAR_3"), base64Encode("3"));
    EXPECT_EQ(store().getStringForKey("UNLOCK_LEVEL"), base64Encode("12"));

    // Every write is on disk at once: a store reopened from the file reads the same values.
    store().setFilePath(tempDir_ + "/UserDefault.json");
    // The next profile() call then gets a new instance, so the values below cannot come from the
    // old one's memory.
    UserData::destroyInstance();
    EXPECT_EQ(profile().GetUserGold(), 15);
    EXPECT_EQ(profile().GetXXSkillNum(4), 2);
    EXPECT_EQ(profile().GetUnlockLevel(), 12);
}

TEST_F(UserDataTest, NegativeAndLargeCountersRoundTrip) {
    // The smallest int is written as a difference because 2147483648 does not fit an int; a wider
    // type in the list would not compile.
    for (int value : {-250, 2147483647, -2147483647 - 1}) {
        profile().SetUserGold(value);
        EXPECT_EQ(profile().GetUserGold(), value);
    }
}

TEST_F(UserDataTest, DamagedStoredValuesDecodeUpToTheirFirstBadCharacter) {
    const struct {
        const char* stored;
        int coins;    // read with default "0"
        int unlocked; // read with default "1"
    } cases[] = {
        {"MTU=", 15, 15},
        {"MTU*garbage", 15, 15}, // "15" before the stray character
        {"MTIz NDU2", 123, 123},
        {"***", 0, 1}, // decodes to nothing: the default
        {"", 0, 1},
        {"M", 0, 1},    // too short for one byte: the default
        {"YWJj", 0, 0}, // decodes to "abc": no digits, 0
        {"LTQ=", -4, -4},
    };
    for (const auto& c : cases) {
        // The same text goes under both keys because their defaults differ, which shows whether a
        // default was used: "***" reads as 0 and 1, but "YWJj" reads as 0 for both, since it does
        // decode to something.
        store().setStringForKey("USER_GOLD", c.stored);
        store().setStringForKey("UNLOCK_LEVEL", c.stored);
        EXPECT_EQ(profile().GetUserGold(), c.coins) << c.stored;
        EXPECT_EQ(profile().GetUnlockLevel(), c.unlocked) << c.stored;
    }
}

// A save that holds counters as plain numbers or flags (hand-edited, or from another build) keeps
// what it says: each is read as its value, said once in the log by its key, and stored encoded, so
// the next save does not overwrite the progress with a default.
TEST_F(UserDataTest, CountersStoredAsPlainNumbersOrFlagsAreReadAsWhatTheySay) {
    writeFile("UserDefault.json", R"({"UNLOCK_LEVEL": 9, "USER_GOLD": 71840, "LEVEL_STAR_4": true,
                                      "LEVEL_STAR_5": false, "LEVEL_SCORE_4": 1234.75, "SKILL_NUM_2": -3})");
    // The file has to be written before this call, which makes the store take its values from it.
    store().setFilePath(tempDir_ + "/UserDefault.json");
    struct Case {
        const char* key;
        int expected;
    };
    // A flag counts as 1 or 0, and a fraction is dropped: 1234.75 reads as 1234.
    const Case cases[] = {{"UNLOCK_LEVEL", 9}, {"USER_GOLD", 71840},    {"LEVEL_STAR_4", 1},
                          {"LEVEL_STAR_5", 0}, {"LEVEL_SCORE_4", 1234}, {"SKILL_NUM_2", -3}};
    // The values must stay in the order of cases, because the loop below pairs them by index.
    const auto read = [&] {
        return std::vector<int>{profile().GetUnlockLevel(),   profile().GetUserGold(),
                                profile().GetLevelStarNum(4), profile().GetLevelStarNum(5),
                                profile().GetLevelScore(4),   profile().GetXXSkillNum(2)};
    };
    // This first read is what converts the values, so the warnings and the stored text are checked
    // only after it.
    const std::vector<int> first = read();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].key);
        EXPECT_EQ(first[i], cases[i].expected);
        // The quotes are part of the search, so a key does not match inside a longer one.
        EXPECT_EQ(warningsContaining(std::string("\"") + cases[i].key + "\""), 1);
        EXPECT_EQ(store().getStringForKey(cases[i].key), base64Encode(std::to_string(cases[i].expected)));
    }
    // The total has to match as well, which rules out warnings about anything but these keys.
    EXPECT_EQ(warnings_.size(), std::size(cases));
    EXPECT_EQ(read(), first) << "read again, the same values";
    EXPECT_EQ(warnings_.size(), std::size(cases)) << "one log line a key, not one a read";

    store().setFilePath(tempDir_ + "/UserDefault.json");
    UserData::destroyInstance();
    EXPECT_EQ(read(), first) << "on disk as encoded counters";
}

TEST_F(UserDataTest, AnAbsentKeyReadsTheDefaultTextAsItStands) {
    // A default is plain decimal text; it must not go through the decoder ("10" would decode to a byte).
    EXPECT_EQ(profile().GetValueByKey("NOT_THERE", "10"), 10);
    EXPECT_EQ(profile().GetValueByKey("NOT_THERE", "1"), 1);
}

TEST_F(UserDataTest, TheHighScoreOnlyEverRises) {
    const struct {
        int highBefore;
        int score;
        int highAfter;
    } cases[] = {{800, 500, 800}, {500, 500, 500}, {300, 500, 500}, {0, 0, 0}};
    // Each row gets a level of its own, so one row's high score cannot leak into the next.
    int level = 3;
    for (const auto& c : cases) {
        // The first write sets the high score from nothing and the second is the one under test:
        // 800 then 500 leaves the score at 500 and the high score at 800.
        profile().SetLevelScore(level, c.highBefore);
        profile().SetLevelScore(level, c.score);
        EXPECT_EQ(profile().GetLevelScore(level), c.score);
        EXPECT_EQ(profile().GetLevelHighScore(level), c.highAfter) << c.highBefore << " then " << c.score;
        ++level;
    }
    // After four rows level is 7, which was never written, so its high score is still 0.
    EXPECT_EQ(profile().GetLevelHighScore(level), 0);
}

TEST_F(UserDataTest, SwitchingOnLiftsAStoredValueOfTenToFifty) {
    profile().SetMusicValue(10);
    // 7 is below 10 and yet stays 7 when switched on, so the lift to 50 is not a minimum volume.
    profile().SetSoundValue(7);
    profile().SetIsMusicOn(true);
    profile().SetIsSoundOn(true);
    EXPECT_EQ(profile().GetMusicValue(), 50);
    EXPECT_EQ(profile().GetSoundValue(), 7);

    profile().SetSoundValue(10);
    profile().SetIsSoundOn(false);
    EXPECT_EQ(profile().GetSoundValue(), 10) << "switching off leaves it";
    EXPECT_FALSE(profile().GetIsSoundOn());
    // Each check passes the opposite value as the default, so a key that was never stored would
    // fail it.
    EXPECT_TRUE(store().getBoolForKey("MUSIC_ON", false));
    EXPECT_FALSE(store().getBoolForKey("SOUND_ON", true));
}

TEST_F(UserDataTest, StoringTheUnlockedLevelReportsItToTheHostAndAnalytics) {
    // The current level differs from the unlocked one to tell the two reports apart: the host gets
    // 7, the level being stored, and analytics gets the current level, as the text "6".
    profile().setCurrentLevel(6);
    profile().SetUnlockLevel(7, false);
    // ASSERT ends the test here if nothing was reported, before events()[0] would read past an
    // empty list.
    ASSERT_EQ(host_->events().size(), 1u);
    EXPECT_EQ(host_->events()[0].eventId, "max_unlock_level");
    EXPECT_EQ(host_->events()[0].label, "max_unlock_level");
    EXPECT_EQ(host_->events()[0].value, 7);
    ASSERT_EQ(analytics_.size(), 1u);
    EXPECT_EQ(analytics_[0].call, "setUserLevel");
    EXPECT_EQ(analytics_[0].argument, "6");
}

} // namespace
