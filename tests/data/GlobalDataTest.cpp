/*
 * Runs the start-up and the shared game state in small game worlds that the tests write to the
 * temporary folder. Asking for GlobalData the first time runs the start-up, which reads the point
 * table, the level files and the UI config and fills the stored profile. Files and earlier
 * progress must therefore be in place before that first call. The tests then compare three views
 * of the same data: the state object with its caches, the profile, and the raw keys in the store.
 * The later tests cover what waits for a level start and what a purchase credits.
 */
#include "data/GlobalData.h"

#include "data/GameDataTestFixture.h"
#include "data/LevelMapData.h"
#include "data/SoundControl.h"
#include "data/UiConfig.h"
#include "profile/Base64.h"
#include "profile/UserData.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

// Tests that skip makeGame still find the fixture files, because SetUp leaves that folder in the
// search.
class GlobalDataTest : public GameDataTestFixture {
protected:
    // A game with `points` level points and `files` level files, found before the fixtures.
    void makeGame(int points, int files, bool debug = false) {
        std::string table = "id,x,y,extra,page\n";
        // Six points share a page and the pages wrap after ten: id 6 gives 5 / 6 % 10 + 1 = 1, id
        // 7 gives page 2, id 60 gives page 10 and id 61 is back on page 1.
        for (int id = 1; id <= points; ++id) {
            table += std::to_string(id) + ",100,100,0," + std::to_string((id - 1) / 6 % 10 + 1) + "\n";
        }
        writeFile("CSV/Point.csv", table);
        // Files of an earlier call are not removed, so a second call with a smaller number would
        // leave the higher levels in place.
        for (int n = 1; n <= files; ++n) {
            writeFile("Level/Level_" + std::to_string(n) + ".json", "{}");
        }
        // Without debug no UI config is written here; a test that needs one writes its own after
        // this call and before the start-up.
        if (debug) {
            writeFile("UI/ui_cfg.json", R"({"debug": true, "initgold": 75})");
        }
        // Takes the fixtures out of the search. They hold level files of their own, which would
        // otherwise be found in a game that is meant to have none.
        useSearchPaths({tempDir_});
        writeFile("sound/sound.json", R"({"soundUrl": [{"open": true, "name": "bgm", "path": "sound/bgm.mp3"},
                                                      {"open": true, "name": "buy", "path": "sound/buy.mp3"}]})");
        writeFile("sound/bgm.mp3", "");
        writeFile("sound/buy.mp3", "");
    }
    // Opens the fixture by its full path, so it still works after makeGame has taken that folder
    // out of the search.
    static std::string fixtureText(const std::string& relativePath) {
        std::ifstream in(fixturesDir() + "/" + relativePath, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Asks for the object on each call, so tests can use it on both sides of relaunch() without
    // holding a reference to a destroyed profile.
    UserData& profile() { return *UserData::sharedUserData(); }
    stage::UserDefault& store() { return stage::UserDefault::getInstance(); }
    // Forgets every process-wide object, as a new launch does; the store file stays.
    void relaunch() {
        // The objects go first, then the store is pointed at the same path that SetUp chose, so
        // the next start finds what the last one saved.
        destroySharedGameData();
        store().setFilePath(tempDir_ + "/UserDefault.json");
    }
};

TEST_F(GlobalDataTest, StartValues) {
    GlobalData& state = *GlobalData::sharedGlobalData();
    EXPECT_EQ(state.getGiftBubbleNum(), 0);
    EXPECT_FALSE(state.getGiftShow());
    EXPECT_FALSE(state.getGiftOrGame());
    EXPECT_FALSE(state.getfreeFuhuo());
    EXPECT_EQ(state.getGameResut(), 0);
    EXPECT_EQ(state.getLevelPointFilePath(), "CSV/Point.csv");
    EXPECT_EQ(state.getResolutionPolicy(), stage::ResolutionPolicy::FixedWidth);
    EXPECT_EQ(state.getBuySkillType(), 0);
    EXPECT_EQ(state.getCurrentGainScoreandStar().score, 0);
    EXPECT_FALSE(state.getGameWin());
    EXPECT_FLOAT_EQ(state.getPlayAreaWidth(), 720.0f);
    EXPECT_FALSE(state.getIsSideBar());
}

TEST_F(GlobalDataTest, TheFirstRunSetsUpTheProfile) {
    // Points and files differ in number on purpose: 40 must turn up as the design level count and
    // 30 as the highest configured level, so a mix-up of the two shows.
    makeGame(40, 30);
    // Both entries name skill 2, which tells the possible rules apart: keeping the first would
    // give 3, adding would give 7, and the expected 4 means the later entry overwrites.
    writeFile("UI/ui_cfg.json",
              R"({"initgold": 120, "initskill": [{"skillth": 2, "num": 3}, {"skillth": 2, "num": 4}]})");
    // Set to something other than 50 beforehand, so the 50 found below must have been written by
    // the start-up.
    profile().SetMusicValue(10);
    GlobalData::sharedGlobalData();

    EXPECT_EQ(profile().GetDesignLevelNum(), 40);
    EXPECT_EQ(profile().GetUnlockLevel(), 1);
    EXPECT_EQ(profile().GetUserGold(), 120);
    EXPECT_EQ(profile().GetXXSkillNum(2), 4) << "initial skills are set in file order";
    EXPECT_TRUE(profile().GetLevelDataInited());
    // Samples both ends and the middle: the level keys run from 0 up to and including the point
    // count of 40, and level 41 has none.
    for (int level : {0, 17, 40}) {
        for (const char* prefix : {"LEVEL_SCORE_", "LEVEL_HIGH_SCORE_", "LEVEL_STAR_"}) {
            EXPECT_TRUE(store().hasKey(prefix + std::to_string(level))) << prefix << level;
        }
        EXPECT_EQ(profile().GetLevelScore(level), 0) << level;
        EXPECT_EQ(profile().GetLevelStarNum(level), 0) << level;
    }
    // Only lines tagged as the profile's count here; warnings from other parts of the start-up do
    // not fail the test.
    for (const std::string& line : warnings_) {
        EXPECT_EQ(line.find("[profile]"), std::string::npos) << "a fresh profile is no news: " << line;
    }
    EXPECT_FALSE(store().hasKey("LEVEL_SCORE_41"));
    EXPECT_TRUE(profile().GetIsSoundOn());
    EXPECT_TRUE(profile().GetIsMusicOn());
    EXPECT_EQ(profile().GetMusicValue(), 50) << "switched on through the sound control";
    EXPECT_EQ(UiConfig::getInstance()->getMaxConfigLevel(), 30);
    ASSERT_FALSE(host_->events().empty());
    EXPECT_EQ(host_->events().back().eventId, "max_unlock_level");
    EXPECT_EQ(host_->events().back().value, 1);
}

TEST_F(GlobalDataTest, AFirstRunFlagOfAnotherTypeCostsNoStoredProgress) {
    makeGame(40, 30);
    writeFile("UI/ui_cfg.json", R"({"initgold": 120, "initskill": [{"skillth": 2, "num": 3}]})");
    store().setStringForKey("TheGameIsInited", "true"); // as an older or foreign build may write it
    // Each preset differs from what a first run would write, 999 against the configured 120 for
    // instance, so any overwriting is visible.
    profile().SetUserGold(999);
    profile().SetUnlockLevel(9, true);
    profile().SetLevelStarNum(3, 2);
    profile().SetLevelScore(3, 900);
    // A stored 0 has to count as present. If it were taken for missing, the configured 3 would
    // replace it and hand spent skills back.
    profile().SetXXSkillNum(2, 0);
    SoundControl::sharedSoundControl()->SetIsSoundOn(false);
    GlobalData::sharedGlobalData();
    std::vector<std::string> said;
    std::copy_if(warnings_.begin(), warnings_.end(), std::back_inserter(said),
                 [](const std::string& line) { return line.rfind("[profile]", 0) == 0; });

    EXPECT_EQ(profile().GetUserGold(), 999);
    EXPECT_EQ(profile().GetUnlockLevel(), 9);
    EXPECT_EQ(profile().GetLevelStarNum(3), 2);
    EXPECT_EQ(profile().GetLevelScore(3), 900);
    EXPECT_EQ(profile().GetLevelHighScore(3), 900);
    EXPECT_EQ(profile().GetXXSkillNum(2), 0);
    EXPECT_FALSE(profile().GetIsSoundOn());
    EXPECT_TRUE(store().hasKey("LEVEL_STAR_40")) << "what was missing is filled in";
    EXPECT_TRUE(profile().GetLevelDataInited()) << "the flag is a yes or no from now on";
    ASSERT_EQ(said.size(), 1u);
    // The 7 matches the seven preset values compared above: gold, unlocked level, star, score,
    // high score, skill 2 and the sound switch. The high score is never set directly; it follows
    // from SetLevelScore.
    EXPECT_EQ(said[0].rfind("[profile] first-run set-up: the flag \"TheGameIsInited\" holds a value that is "
                            "not a yes or no, yet the store holds 7 of the starting values (",
                            0),
              0u)
        << said[0];

    relaunch();
    // The captured lines belong to the fixture and survive a relaunch, so the first start's
    // message must be cleared before counting again.
    warnings_.clear();
    GlobalData::sharedGlobalData();
    EXPECT_EQ(profile().GetUserGold(), 999);
    EXPECT_EQ(std::count_if(warnings_.begin(), warnings_.end(),
                            [](const std::string& line) { return line.rfind("[profile]", 0) == 0; }),
              0)
        << "said once, not on every start";
}

TEST_F(GlobalDataTest, ALaterStartKeepsProgressAndOnlyRaisesThePointCount) {
    makeGame(40, 30);
    GlobalData::sharedGlobalData();
    profile().SetUserGold(999);
    profile().SetUnlockLevel(9, true);
    relaunch();
    // Rewrites the point table with 45 rows, and the next start lifts the stored count from 40 to
    // 45.
    makeGame(45, 30);
    GlobalData::sharedGlobalData();
    EXPECT_EQ(profile().GetUserGold(), 999);
    EXPECT_EQ(profile().GetUnlockLevel(), 9);
    EXPECT_EQ(profile().GetDesignLevelNum(), 45);
    relaunch();
    removeFile("CSV/Point.csv");
    // One row against a stored count of 45: the count stays, and so a shrunken table cannot cut
    // off levels already recorded.
    writeFile("CSV/Point.csv", "id,x,y,extra,page\n1,1,1,0,1\n");
    GlobalData::sharedGlobalData();
    EXPECT_EQ(profile().GetDesignLevelNum(), 45) << "never lowered";
}

// Ten points alone are not enough: level 1 is unlocked on a first run only if there are level
// files.
TEST_F(GlobalDataTest, WithoutLevelFilesNothingIsUnlocked) {
    makeGame(10, 0);
    GlobalData::sharedGlobalData();
    EXPECT_EQ(profile().GetUnlockLevel(), 0);
}

TEST_F(GlobalDataTest, DebugUnlocksEveryLevelThatHasAFileAndAPointOnEveryStart) {
    makeGame(40, 30, true);
    GlobalData::sharedGlobalData();
    EXPECT_EQ(profile().GetUnlockLevel(), 30);
    EXPECT_EQ(profile().GetUserGold(), 75);
    // 3 lies below both counts, so the 20 after the relaunch, min(30 files, 20 points), can only
    // come from the second start. In debug mode a later start overwrites the stored unlock level,
    // which an ordinary one leaves alone.
    profile().SetUnlockLevel(3, true);
    relaunch();
    makeGame(20, 30, true);
    GlobalData::sharedGlobalData();
    EXPECT_EQ(profile().GetUnlockLevel(), 20) << "the smaller of files and points";
}

TEST_F(GlobalDataTest, TheLevelPointsAreLoadedByTheStartUp) {
    makeGame(12, 2);
    GlobalData::sharedGlobalData();
    EXPECT_EQ(LevelMapData::ShareLevelMapData()->GetUserLevelData().size(), 12u);
    // With six points to a page, page 2 holds ids 7 to 12.
    EXPECT_EQ(LevelMapData::ShareLevelMapData()->GetMapLevelData(2).size(), 6u);
}

// The entry point is reversed: the test asks only for the map data, yet the profile's point count
// is set, so the whole start-up has run by then.
TEST_F(GlobalDataTest, AskingForTheLevelPointsFirstStillRunsOneStartUp) {
    makeGame(40, 30);
    EXPECT_EQ(LevelMapData::ShareLevelMapData()->GetUserLevelData().size(), 40u);
    EXPECT_EQ(profile().GetDesignLevelNum(), 40);
}

TEST_F(GlobalDataTest, APositiveCoinBalanceIsReadOnceAndZeroIsReadEachTime) {
    makeGame(1, 1);
    GlobalData& state = *GlobalData::sharedGlobalData();
    profile().SetUserGold(0);
    EXPECT_EQ(state.GetUserGold(), 0);
    // The balance is stored as the Base64 text of its decimal digits, so a direct write has to
    // encode it the same way.
    store().setStringForKey("USER_GOLD", base64Encode("12")); // changed behind the cache's back
    EXPECT_EQ(state.GetUserGold(), 12) << "a balance of 0 is read again";
    store().setStringForKey("USER_GOLD", base64Encode("30"));
    EXPECT_EQ(state.GetUserGold(), 12) << "a positive balance comes from the cache";
    // Writing through the state updates cache and profile together, which is why a balance should
    // be changed here and not in the store.
    state.SetUserGold(44);
    EXPECT_EQ(state.GetUserGold(), 44);
    EXPECT_EQ(profile().GetUserGold(), 44);
}

TEST_F(GlobalDataTest, SkillCountsAreCachedOnceReadAndUpdatedOnWrite) {
    makeGame(1, 1);
    GlobalData& state = *GlobalData::sharedGlobalData();
    profile().SetXXSkillNum(4, 2);
    EXPECT_EQ(state.GetXXSkillNum(4), 2);
    // A write straight to the profile does not reach the state's cache: it goes on answering 2
    // while the profile holds 9. Code that changes a count must go through the state once that
    // count has been read.
    profile().SetXXSkillNum(4, 9);
    EXPECT_EQ(state.GetXXSkillNum(4), 2) << "cached";
    state.SetXXSkillNum(4, 5);
    state.SetXXSkillNum(6, 1);
    EXPECT_EQ(state.GetXXSkillNum(4), 5);
    EXPECT_EQ(state.GetXXSkillNum(6), 1);
    EXPECT_EQ(profile().GetXXSkillNum(6), 1);
}

TEST_F(GlobalDataTest, TheChosenSkillsApplyToOneAttempt) {
    GlobalData& state = *GlobalData::sharedGlobalData();
    state.setSlectedUiSkill(true, false, true);
    // Reading takes the choice away: the first call returns it and the second finds all three
    // slots false. An extra call, even for a log line, would lose the player's choice.
    EXPECT_EQ(state.getSlectedUiSkill(), (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(state.getSlectedUiSkill(), (std::array<bool, 3>{false, false, false}));
}

// What waits for a level start is spent or credited only by that start: a way out drops it, the
// skills then never having left the stock, and gift shots reach only the level they were drawn for.
TEST_F(GlobalDataTest, ChosenSkillsAndGiftShotsWaitForTheirLevelsStart) {
    // Maps the three slots to skills 4, 5 and 6, so choosing (true, false, true) below means
    // skills 4 and 6.
    writeFile("UI/ui_cfg.json", R"({"selectedskill": {"first": 4, "second": 5, "three": 6}})");
    useSearchPaths({tempDir_});
    GlobalData& state = *GlobalData::sharedGlobalData();
    UserData& player = profile();
    state.SetXXSkillNum(4, 2);
    state.SetXXSkillNum(6, 0);

    // The level must be set before the gift shots, because they are tied to the level current at
    // that moment.
    player.setCurrentLevel(7);
    state.setSlectedUiSkill(true, false, false);
    state.setGiftBubbleNum(3);
    EXPECT_EQ(player.GetXXSkillNum(4), 2) << "chosen, not spent";
    state.dropLevelStart();
    EXPECT_EQ(state.getGiftBubbleNum(), 0);
    EXPECT_EQ(state.getSlectedUiSkill(), (std::array<bool, 3>{}));
    EXPECT_EQ(player.GetXXSkillNum(4), 2) << "dropped: the skill never left the stock";

    state.setSlectedUiSkill(true, false, true);
    state.setGiftBubbleNum(5);
    // Asking from another level answers 0 without discarding the shots; back on level 7 the 5 are
    // still there.
    player.setCurrentLevel(3);
    EXPECT_EQ(state.getGiftBubbleNum(), 0) << "the shots belong to level 7";
    player.setCurrentLevel(7);
    EXPECT_EQ(state.getGiftBubbleNum(), 5);
    // This read is what spends: skill 4 goes from 2 to 1, while skill 6 is handed over as chosen
    // although its stock is 0 and stays at 0.
    EXPECT_EQ(state.getSlectedUiSkill(), (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(player.GetXXSkillNum(4), 1) << "spent when the level took it";
    EXPECT_EQ(player.GetXXSkillNum(6), 0) << "a stock of none is spent from 0";
    EXPECT_EQ(state.getSlectedUiSkill(), (std::array<bool, 3>{}));
    EXPECT_EQ(player.GetXXSkillNum(4), 1) << "spent once";
}

TEST_F(GlobalDataTest, APurchaseCreditsItsPackAndTellsEveryone) {
    makeGame(1, 1);
    // makeGame removed the fixtures from the search, so their shop config is copied into the
    // temporary folder before the start-up.
    writeFile("UI/ui_cfg.json", fixtureText("UI/ui_cfg.json"));
    GlobalData& state = *GlobalData::sharedGlobalData();
    state.SetUserGold(100);
    int told = 0;
    stage::NotificationCenter::getInstance().addObserver(this, "shop_499_msg", [&](stage::Ref*) { ++told; });
    // Drops the events sent by the start-up, so the purchase's own event is the only one and sits
    // at index 0.
    host_->clear();
    audio_->clearCalls();
    clock_.advance(1000);

    EXPECT_TRUE(state.ShopSuccess("quellmoor.coins2"));
    // The second pack holds 500 coins: 100 + 500 = 600. The fifth adds 6500 below, giving 7100.
    EXPECT_EQ(state.GetUserGold(), 600);
    EXPECT_EQ(profile().GetUserGold(), 600);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(audioCalls("playEffect", "sound/buy.mp3"), 1);
    ASSERT_EQ(host_->events().size(), 1u);
    EXPECT_EQ(host_->events()[0].eventId, "shop_2");
    EXPECT_EQ(host_->events()[0].label, "shop_2");
    EXPECT_EQ(host_->events()[0].value, 1);

    EXPECT_TRUE(state.ShopSuccess("quellmoor.coins5"));
    EXPECT_EQ(state.GetUserGold(), 7100);
}

TEST_F(GlobalDataTest, ACoinCreditSaturatesAtTheBalancesRangeInsteadOfWrapping) {
    makeGame(1, 1);
    GlobalData& state = *GlobalData::sharedGlobalData();
    struct Case {
        int balance;
        int credit;
        int expected;
    };
    // The pairs sit on either side of the limits: INT_MAX - 5 plus 5 lands exactly on the maximum,
    // plus 6 would pass it by one and is held there, and INT_MIN + 3 minus 10 is held at the
    // minimum.
    for (const Case& c :
         {Case{100, 25, 125}, Case{INT_MAX - 5, 5, INT_MAX}, Case{INT_MAX - 5, 6, INT_MAX},
          Case{INT_MAX, INT_MAX, INT_MAX}, Case{INT_MIN + 3, -10, INT_MIN}, Case{10, -10, 0}}) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.credit));
        state.SetUserGold(c.balance);
        state.CreditUserGold(c.credit);
        EXPECT_EQ(state.GetUserGold(), c.expected);
        EXPECT_EQ(profile().GetUserGold(), c.expected);
    }
}

TEST_F(GlobalDataTest, AnUnknownProductOrAMissingPackCreditsNothing) {
    makeGame(1, 1);
    writeFile("UI/ui_cfg.json",
              R"({"shop": [{"pricestr": "", "goldstr": "", "goldnumber": 50, "discountstr": ""}]})");
    GlobalData& state = *GlobalData::sharedGlobalData();
    state.SetUserGold(10);
    host_->clear();
    // Two kinds of refusal: products 6 and the upper-case spelling are not known at all, while
    // product 3 is known but the config lists just one pack, so only it logs the missing pack. The
    // balance moves once, 10 + 50 = 60, with one event.
    EXPECT_FALSE(state.ShopSuccess("quellmoor.coins6"));
    EXPECT_FALSE(state.ShopSuccess("QUELLMOOR.COINS1"));
    EXPECT_FALSE(state.ShopSuccess("quellmoor.coins3"));
    EXPECT_TRUE(state.ShopSuccess("quellmoor.coins1"));
    EXPECT_EQ(state.GetUserGold(), 60);
    EXPECT_EQ(host_->events().size(), 1u);
    EXPECT_EQ(warningsContaining("no coin pack 3"), 1);
}

} // namespace
