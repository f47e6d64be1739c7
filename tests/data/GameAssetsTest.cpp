// The game's own data files, as the build assembles them: complete and consistent with each other.

#include "board/GridGeometry.h"
#include "data/BubbleData.h"
#include "data/DownData.h"
#include "data/GameDataTestFixture.h"
#include "data/GlobalData.h"
#include "data/LevelData.h"
#include "data/LevelMapData.h"
#include "data/SoundControl.h"
#include "data/UiConfig.h"
#include "data/UpData.h"
#include "profile/DecimalText.h"
#include "profile/UserData.h"

#include <map>
#include <set>

namespace {

// Runs against the real resource directory instead of made-up files. The bubble, down and up
// tables are read before each test, while levels and the configuration are loaded by the tests
// that need them. The tables are shared singletons, so a test sees whatever was loaded into them
// last.
class GameAssetsTest : public GameDataTestFixture {
protected:
    void SetUp() override {
        GameDataTestFixture::SetUp();
        // The search path has to be in place before the tables are read, since initData takes no
        // path of its own.
        useSearchPaths({resourcesDir()});
        BubbleData::SharedBubbleDate()->initData();
        DownData::SharedDownDate()->initData();
        UpData::SharedUpDate()->initData();
    }
    // Walks the table instead of calling GetBubbleDateByKey, which answers an unknown key with the
    // last row and so cannot tell that a key is missing.
    static bool hasBubbleType(const std::string& key) {
        for (const BUBBLE_DATA& type : BubbleData::SharedBubbleDate()->GetBubbleDate()) {
            if (type.key == key) {
                return true;
            }
        }
        return false;
    }
    // The result serves both as the number of levels and as the last level number: the tests walk
    // from 1 up to and including it.
    int levelFileCount() { return UiConfig::getInstance()->getMaxConfigLevel("Level/Level_%d.json"); }
};

TEST_F(GameAssetsTest, TheBubbleTableHasSixColoursAndEverySpecialKind) {
    const std::vector<BUBBLE_DATA>& types = BubbleData::SharedBubbleDate()->GetBubbleDate();
    std::set<int> kinds;
    std::set<int> colours;
    std::set<std::string> keys;
    for (const BUBBLE_DATA& type : types) {
        EXPECT_TRUE(keys.insert(type.key).second) << "duplicate key " << type.key;
        kinds.insert(type.kind);
        if (type.kind == 0) {
            // The insert fails on a repeated colour. Together with the comparison of the whole set
            // below, this leaves exactly one plain bubble for each of the numbers 1 to 6.
            EXPECT_TRUE(colours.insert(leadingDecimalInt(type.color)).second) << type.key;
            EXPECT_EQ(type.nameMode, "0") << type.key;
            // Folder and file both repeat the armature's name, so an armature called "a" has to be
            // in "Bubble/a/a.ExportJson".
            EXPECT_EQ(type.armatureFile, "Bubble/" + type.armature + "/" + type.armature + ".ExportJson");
        }
    }
    EXPECT_EQ(colours, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    for (const char* colour : {"hong", "huang", "lan", "lv", "zi", "cheng"}) {
        EXPECT_TRUE(hasBubbleType(colour)) << colour;
    }
    EXPECT_EQ(BubbleData::SharedBubbleDate()->GetBubbleDateByKey("cat").kind, 5);
    EXPECT_EQ(BubbleData::SharedBubbleDate()->GetBubbleDateByKey("cat").armature, "cat");
    const BUBBLE_DATA gem = BubbleData::SharedBubbleDate()->GetBubbleDateByKey("baoshi");
    EXPECT_EQ(gem.kind, 6);
    EXPECT_EQ(gem.nameMode, "1");
    // For the gem the name is a pattern, with the number still to be filled in, unlike the
    // finished name in the row of the cat.
    EXPECT_EQ(gem.armature, "baoshi_%d");
    EXPECT_EQ(gem.armatureFileCount, 6) << "one gem animation per colour number";
    EXPECT_EQ(types.back().kind, 0) << "a misspelt key falls back to the last row: keep it a plain bubble";
    EXPECT_EQ(DownData::SharedDownDate()->GetDownDateByKey("star").armature, "star");
    EXPECT_EQ(UpData::SharedUpDate()->GetUpDateByKey("yunduo").armature, "yunduo");
    EXPECT_TRUE(warnings_.empty());
}

// Loads the levels one after another and checks each against the tables and against itself. The
// cells are walked first, because the checks on tiles, launcher colours and goal all use the sets
// and counts gathered there.
TEST_F(GameAssetsTest, EveryLevelIsPlayableWithTheTables) {
    const int levels = levelFileCount();
    ASSERT_GE(levels, 5);
    std::set<int> goalKinds;
    for (int n = 1; n <= levels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        ASSERT_TRUE(LevelData::getInstance()->InitLveleData(n));
        // The reference is to the one shared object that InitLveleData refills, so it shows the
        // level of this pass and nothing from it may be kept by reference for the next.
        const LevelData& level = *LevelData::getInstance();
        goalKinds.insert(level.getGoalType());
        std::set<std::pair<int, int>> cells;
        std::map<std::string, int> keyCount;
        int gemCores = 0;
        int lowestRow = 0;
        for (const LEVELDATA& cell : level.getBubbles()) {
            EXPECT_TRUE(hasBubbleType(cell.key)) << cell.key;
            // Here x is the row and y the column. Odd rows are one cell shorter: row 0 takes
            // columns 0 to 10, row 1 takes 0 to 9.
            EXPECT_TRUE(cell.x >= 0 && cell.x < 200 && cell.y >= 0 && cell.y < 11 - (cell.x & 1))
                << cell.x << "," << cell.y;
            EXPECT_TRUE(cells.insert({cell.x, cell.y}).second)
                << "two bubbles on " << cell.x << "," << cell.y;
            EXPECT_TRUE(cell.F == "N" || cell.F == "yunduo") << cell.F;
            ++keyCount[cell.key];
            lowestRow = std::max(lowestRow, cell.x);
            if (cell.key == "baoshi") {
                EXPECT_TRUE(cell.C >= 1 && cell.C <= 6) << "a gem's colour is a colour number";
                gemCores += cell.I == 0 ? 1 : 0;
            }
        }
        // Rows count from 0, so a lowest row of 6 means a field seven rows deep.
        EXPECT_GE(lowestRow, 6) << "a real field: seven rows at least";
        for (const DOWNDATA& tile : level.getTiles()) {
            EXPECT_EQ(tile.key, "star");
            EXPECT_TRUE(cells.count({tile.x, tile.y})) << "a tile starts covered";
        }
        EXPECT_FALSE(level.getObjChances().empty());
        for (const ObjChance& chance : level.getObjChances()) {
            // A misspelt key would pass this line, since the lookup falls back to a plain bubble.
            // The count below catches it, because no bubble on the board carries that key.
            EXPECT_EQ(BubbleData::SharedBubbleDate()->GetBubbleDateByKey(chance.Key).kind, 0) << chance.Key;
            EXPECT_GT(keyCount[chance.Key], 0) << "the launcher only offers colours on the board";
        }
        // The goal number is stored in the level file next to the things it counts, so the two can
        // drift apart when a level is edited. Kind 0 counts the star tiles, kind 1 the bubbles
        // with the goal's key and kind 2 the gem cores.
        switch (level.getGoalType()) {
        case 0:
            EXPECT_EQ(level.getGoalKey(), "star");
            EXPECT_EQ(level.getGoalNumber(), static_cast<int>(level.getTiles().size()));
            break;
        case 1:
            EXPECT_EQ(level.getGoalNumber(), keyCount[level.getGoalKey()]);
            break;
        case 2:
            EXPECT_TRUE(hasBubbleType(level.getGoalKey()));
            EXPECT_EQ(level.getGoalNumber(), gemCores);
            break;
        default:
            ADD_FAILURE() << "goal kind " << level.getGoalType();
        }
        EXPECT_LT(level.getStar1(), level.getStar2());
        EXPECT_LT(level.getStar2(), level.getStar3());
        // The human model's play sets the shots (tools/levels/tune.py), twelve at the fewest: a person
        // needs room to miss.
        EXPECT_GE(level.getBallNumber(), 12);
    }
    // Taken over all levels together: the set of levels has to use the three kinds of goal and no
    // other.
    EXPECT_EQ(goalKinds, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(GameAssetsTest, TheConfigurationIsCompleteAndMatchesTheLevels) {
    UiConfig& config = *UiConfig::getInstance();
    ASSERT_TRUE(config.InitUiConfig("UI/ui_cfg.json"));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list. It shows the first warning, often the cause of later ones.
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
    EXPECT_FALSE(config.getIsDebug());
    EXPECT_EQ(config.getLevelCount(), levelFileCount());
    EXPECT_GT(config.getInitGold(), 0);
    ASSERT_EQ(config.getShopConfigs().size(), 5u);
    for (const SHOPCONFIG& pack : config.getShopConfigs()) {
        EXPECT_GT(pack.goldnumber, 0);
        // The price is stored twice, as a number and as text for display. The text has to begin
        // with the same number, whatever follows it.
        EXPECT_EQ(leadingDecimalInt(pack.goldstr), pack.goldnumber);
    }
    const SKILLTRIPLE triples[] = {config.getSelectedSkill(), config.getMainSkill()};
    for (const SKILLTRIPLE& t : triples) {
        for (int skill : {t.first, t.second, t.three}) {
            // An ASSERT, because the number is used as an index on the next line and a bad one
            // would read outside the list.
            ASSERT_TRUE(skill >= 0 && skill < static_cast<int>(config.getSkillItems().size())) << skill;
            const SKILLITEMS& packs = config.getSkillItems()[static_cast<std::size_t>(skill)];
            EXPECT_EQ(packs.skillth, skill) << "skill numbers index the pack list";
            for (const SKILLIT& pack : packs.param) {
                EXPECT_GT(pack.beishunumber, 0);
                EXPECT_EQ(leadingDecimalInt(pack.goldstr), pack.goldnumber);
                EXPECT_FALSE(pack.picpath.empty());
            }
        }
        EXPECT_GT(t.fscal, 0.0f);
    }
    // The keys are gathered once, then looked up for the goal of each level, so a level with a new
    // goal key fails here until the configuration has an entry for it.
    std::set<std::string> goalKeys;
    for (const GOALMAP& goal : config.getGoalMaps()) {
        goalKeys.insert(goal.key);
    }
    for (int n = 1; n <= levelFileCount(); ++n) {
        ASSERT_TRUE(LevelData::getInstance()->InitLveleData(n));
        EXPECT_TRUE(goalKeys.count(LevelData::getInstance()->getGoalKey())) << "level " << n;
    }
    EXPECT_TRUE(config.getHaveGuid(1));
    EXPECT_FALSE(config.getScoreParams().empty());
    EXPECT_FALSE(config.getBigScoreParams().empty());
    EXPECT_FALSE(config.getLaveBubbleColors().empty());
    EXPECT_FALSE(config.getComboFontParams().empty());
    EXPECT_FALSE(config.getComboArmParams().empty());
    EXPECT_FALSE(config.getLaveBubbleParam().atlaspng.empty());
}

// Every popped bubble shows its points where it was: the two-digit scores of a row popped at once
// (a lightning bubble, a big group, with combos) must read as separate numbers, not as one long
// "1010101010".
TEST_F(GameAssetsTest, TwoDigitScoreLabelsFitBetweenNeighbouringBubbles) {
    UiConfig& config = *UiConfig::getInstance();
    ASSERT_TRUE(config.InitUiConfig("UI/ui_cfg.json"));
    constexpr float kGapBetweenLabels = 10.0f;
    int twoDigitStyles = 0;
    // Relies on the styles being listed by rising bound. With bounds of 9, 99 and 999, the first
    // two styles are measured, as they begin below 99, and the third is skipped because it begins
    // above it.
    int below = 0; // each style serves the scores above the previous one's bound, up to its own
    for (const SCOREPARAM& style : config.getScoreParams()) {
        const bool servesTwoDigits = below < 99;
        below = style.socre;
        if (!servesTwoDigits) {
            continue; // three digits and more: scores of long combos, rare enough to stand out
        }
        ++twoDigitStyles;
        SCOPED_TRACE(style.socre);
        // The width is that of one digit, so a label takes twice the width times the scale: 20
        // wide at scale 0.8 makes 32 units. Neighbouring bubbles are one pitch apart, and 10 units
        // of that must stay empty.
        EXPECT_LE(2.0f * static_cast<float>(style.width) * style.scalx,
                  static_cast<float>(kCellPitch) - kGapBetweenLabels);
    }
    // Guards against a hollow pass: with an empty list of styles the loop would have checked
    // nothing.
    EXPECT_GT(twoDigitStyles, 0);
}

TEST_F(GameAssetsTest, TheSoundCatalogueHasEveryNameTheGamePlays) {
    const std::vector<SOUNDPARAM>& catalogue = SoundControl::sharedSoundControl()->getCatalogue();
    // Has to stop the test when it fails, since the first entry is read right after it.
    ASSERT_GE(catalogue.size(), 2u);
    EXPECT_EQ(catalogue[0].name, "bgm");
    std::map<std::string, std::string> paths;
    for (const SOUNDPARAM& sound : catalogue) {
        EXPECT_TRUE(sound.open) << sound.name;
        EXPECT_TRUE(paths.emplace(sound.name, sound.path).second) << "duplicate " << sound.name;
        EXPECT_TRUE(stage::FileUtils::getInstance().isFileExist(sound.path)) << sound.path;
    }
    // The loop above checks what the catalogue lists; this one checks the other direction, that
    // the names needed are listed at all. A sound added to the game has to be added here too.
    for (const char* name :
         {"bgm",           "btn",        "target",       "buy",           "selectprop",    "eliminate",
          "noeliminate",   "shoot",      "switch",       "wallhit",       "bomb",          "fire",
          "fire_end",      "item_color", "lightning",    "blackhole",     "rock",          "gembreak",
          "catsave",       "collect",    "b_drop_green", "b_drop_purple", "b_drop_yellow", "canhit",
          "b_hit_maoqiu1", "bonus",      "complete",     "starbegin",     "star_lighten",  "5combo",
          "star1",         "star2",      "star3",        "win",           "lose",          "ui_open_chest"}) {
        EXPECT_TRUE(paths.count(name)) << name;
    }
    EXPECT_EQ(paths["eliminate"], "sound/eliminate.mp3") << "the pop sound is the queued one";
    EXPECT_TRUE(warnings_.empty());
}

// Ten pages of six points make up the sixty, so a point put on the wrong page leaves one page
// short even though the total still fits.
TEST_F(GameAssetsTest, TheMapHasSixtyLevelPointsOnTenPages) {
    LevelMapData& map = *LevelMapData::ShareLevelMapData();
    ASSERT_EQ(map.GetUserLevelData().size(), 60u);
    for (int page = 1; page <= 10; ++page) {
        EXPECT_EQ(map.GetMapLevelData(page).size(), 6u) << page;
    }
    for (int id = 1; id <= 60; ++id) {
        const UserLevelData point = map.GetUserLevelDataByID(id);
        EXPECT_EQ(point.id, id);
        // The bounds are strict: a point on the very edge of the 720 by 1280 page fails as well.
        EXPECT_TRUE(point.x > 0 && point.x < 720 && point.y > 0 && point.y < 1280) << id;
    }
}

// Goes through the start with the shared objects themselves, and the global data is asked for
// before the profile. The test does not load the configuration on its own, so the gold is compared
// with what UiConfig holds after that start. The 60 design levels match the sixty points of the
// map.
TEST_F(GameAssetsTest, AFirstStartWithTheRealDataUnlocksLevelOne) {
    GlobalData::sharedGlobalData();
    UserData& profile = *UserData::sharedUserData();
    EXPECT_EQ(profile.GetDesignLevelNum(), 60);
    EXPECT_EQ(profile.GetUnlockLevel(), 1);
    EXPECT_EQ(profile.GetUserGold(), UiConfig::getInstance()->getInitGold());
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

} // namespace
