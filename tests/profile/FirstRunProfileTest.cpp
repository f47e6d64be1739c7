/*
 * Runs the first-run set-up against a temporary store and checks what it writes, which switches it
 * asks for and what it logs. One test starts from an empty store, the other from a store that
 * already holds some values. The set-up works key by key: a stored value is kept, a missing one is
 * filled in, and the done flag is set at the end.
 */
#include "profile/FirstRunProfile.h"

#include "data/GameDataTestFixture.h"
#include "profile/UserData.h"

#include <string>
#include <vector>

namespace {

class FirstRunProfileTest : public GameDataTestFixture {
protected:
    UserData& profile() { return *UserData::sharedUserData(); }
    stage::UserDefault& store() { return stage::UserDefault::getInstance(); }

    // Runs the set-up with 3 level points, 50 coins and skill 1 at 2; returns the switches it asked for.
    std::vector<std::string> fill() {
        FirstRunProfile start;
        start.levelPoints = 3;
        start.coins = 50;
        start.skills = {{1, 4}, {1, 2}};
        start.unlockedLevel = 1;
        std::vector<std::string> switched;
        // The callback only notes the keys in order; it stores no switch itself.
        fillFirstRunProfile(profile(), start, [&switched](const char* key) { switched.push_back(key); });
        return switched;
    }
};

TEST_F(FirstRunProfileTest, AFreshProfileGetsEveryStartingValueAndNoLogLine) {
    EXPECT_EQ(fill(), (std::vector<std::string>{"SOUND_ON", "MUSIC_ON"}));
    EXPECT_EQ(profile().GetUserGold(), 50);
    EXPECT_EQ(profile().GetXXSkillNum(1), 2) << "a skill listed twice takes its last count";
    EXPECT_EQ(profile().GetUnlockLevel(), 1);
    // Level points run from 0 to levelPoints inclusive, so 3 gives four levels and level 4 gets no
    // key.
    for (int level = 0; level <= 3; ++level) {
        EXPECT_TRUE(store().hasKey("LEVEL_STAR_" + std::to_string(level)));
        EXPECT_TRUE(store().hasKey("LEVEL_HIGH_SCORE_" + std::to_string(level)));
    }
    EXPECT_FALSE(store().hasKey("LEVEL_STAR_4"));
    EXPECT_TRUE(profile().GetLevelDataInited());
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

TEST_F(FirstRunProfileTest, StoredValuesAreKeptWhateverTheFlagHolds) {
    const struct {
        const char* flag;
        void (*store)(stage::UserDefault&);
    } cases[] = {
        {"is missing", [](stage::UserDefault&) {}},
        {"says not done", [](stage::UserDefault& s) { s.setBoolForKey("TheGameIsInited", false); }},
        {"holds a value that is not a yes or no",
         [](stage::UserDefault& s) { s.setIntegerForKey("TheGameIsInited", 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        // Each case gets its own file, named by its index in the array, so values stored by one
        // case can't be found by the next.
        store().setFilePath(tempDir_ + "/" + std::to_string(&c - cases) + ".json");
        warnings_.clear();
        c.store(store());
        profile().SetUserGold(7);
        profile().SetXXSkillNum(1, 9);
        profile().SetLevelStarNum(2, 3);
        profile().SetUnlockLevel(3, false);
        // A switch stored as off still counts as stored, so the set-up asks only for SOUND_ON
        // below.
        store().setBoolForKey("MUSIC_ON", false);

        EXPECT_EQ(fill(), (std::vector<std::string>{"SOUND_ON"}));
        EXPECT_EQ(profile().GetUserGold(), 7);
        EXPECT_EQ(profile().GetXXSkillNum(1), 9);
        EXPECT_EQ(profile().GetLevelStarNum(2), 3);
        EXPECT_EQ(profile().GetUnlockLevel(), 3);
        // Level 2 had a star count but no score; the gap is filled without touching the star
        // count.
        EXPECT_TRUE(store().hasKey("LEVEL_SCORE_2"));
        EXPECT_TRUE(profile().GetLevelDataInited());
        ASSERT_EQ(warnings_.size(), 1u);
        // The five keys are the ones written above. Their order is not the order of writing:
        // LEVEL_STAR_2 comes first, although the coins were stored before it.
        EXPECT_EQ(warnings_[0],
                  std::string("[profile] first-run set-up: the flag \"TheGameIsInited\" ") + c.flag +
                      ", yet the store holds 5 of the starting values (LEVEL_STAR_2, USER_GOLD, "
                      "SKILL_NUM_1, UNLOCK_LEVEL, MUSIC_ON); those are kept, only the missing "
                      "ones are filled in");
    }
}

} // namespace
