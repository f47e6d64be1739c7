/*
 * Loads level files into the process-wide LevelData object and checks the lists, goal, shots and
 * star thresholds that come out. Valid levels 1 and 2 come from the fixtures, while damaged ones
 * are written to the temporary folder. A refused load must leave the earlier level untouched, so
 * those tests load level 2 first and look for its goal "cat" and its 12 shots afterwards. The last
 * group covers how UiConfig counts level files and remembers the result.
 */
#include "data/LevelData.h"

#include "data/GameDataTestFixture.h"
#include "data/UiConfig.h"

namespace {

class LevelDataTest : public GameDataTestFixture {
protected:
    LevelData& level() { return *LevelData::getInstance(); }
};

TEST_F(LevelDataTest, ALevelFileFillsEveryList) {
    ASSERT_TRUE(level().InitLveleData(1));
    ASSERT_EQ(level().getObjChances().size(), 2u);
    EXPECT_EQ(level().getObjChances()[1].Key, "blue");
    EXPECT_EQ(level().getObjChances()[1].P, 60);
    EXPECT_FALSE(level().getObjChances()[1].flag);
    ASSERT_EQ(level().getBubbles().size(), 3u);
    const LEVELDATA& gem = level().getBubbles()[1];
    EXPECT_EQ(gem.key, "gem");
    EXPECT_EQ(gem.x, 1);
    EXPECT_EQ(gem.y, 4);
    EXPECT_EQ(gem.I, 0);
    EXPECT_EQ(gem.C, 3);
    EXPECT_EQ(gem.F, "yunduo");
    EXPECT_EQ(level().getBubbles()[0].T, 1);
    EXPECT_EQ(level().getBubbles()[2].I, 2);
    ASSERT_EQ(level().getSubs().size(), 1u);
    EXPECT_EQ(level().getSubs()[0].key, "yunduo");
    ASSERT_EQ(level().getTiles().size(), 2u);
    EXPECT_EQ(level().getTiles()[1].y, 4);
    EXPECT_EQ(level().getTiles()[1].T, 5);
    EXPECT_EQ(level().getStar1(), 1000);
    EXPECT_EQ(level().getStar2(), 2500);
    EXPECT_EQ(level().getStar3(), 4000);
    EXPECT_EQ(level().getGoalType(), 0);
    EXPECT_EQ(level().getGoalNumber(), 2);
    EXPECT_EQ(level().getGoalKey(), "star");
    EXPECT_EQ(level().getBallNumber(), 25);
    // A well-formed level logs nothing, so a warning from any load points to a real problem in the
    // file.
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(LevelDataTest, ANewLevelReplacesEveryListAndAbsentMembersReadAsEmptyOrZero) {
    ASSERT_TRUE(level().InitLveleData(1));
    // Level 1 has just filled all four lists and all three stars, so whatever is empty or 0 now
    // shows that loading replaces the old level rather than merging into it.
    ASSERT_TRUE(level().InitLveleData(2));
    EXPECT_TRUE(level().getBubbles().empty()) << "an empty bubble list";
    EXPECT_TRUE(level().getSubs().empty()) << "an absent list";
    ASSERT_EQ(level().getObjChances().size(), 1u);
    ASSERT_EQ(level().getTiles().size(), 1u);
    EXPECT_EQ(level().getTiles()[0].x, 3);
    EXPECT_EQ(level().getStar1(), 700);
    EXPECT_EQ(level().getStar2(), 0);
    EXPECT_EQ(level().getStar3(), 0);
    EXPECT_EQ(level().getGoalType(), 1);
    EXPECT_EQ(level().getGoalKey(), "cat");
    EXPECT_EQ(level().getBallNumber(), 12);
}

TEST_F(LevelDataTest, AMissingOrBrokenFileKeepsThePreviousLevel) {
    // Three ways to fail, each with its own log line: level 6 has no file, level 7 is cut off in
    // mid-array, and level 8 parses but is an array at the top.
    writeFile("Level/Level_7.json", "{\"bubble\": [");
    writeFile("Level/Level_8.json", "[1, 2]");
    ASSERT_TRUE(level().InitLveleData(2));
    EXPECT_FALSE(level().InitLveleData(6));
    EXPECT_FALSE(level().InitLveleData(7));
    EXPECT_FALSE(level().InitLveleData(8));
    EXPECT_EQ(level().getGoalKey(), "cat");
    EXPECT_EQ(level().getBallNumber(), 12);
    EXPECT_EQ(level().getTiles().size(), 1u);
    EXPECT_EQ(warningsContaining("Level/Level_6.json"), 1);
    EXPECT_EQ(warningsContaining("Level/Level_7.json: not valid JSON"), 1);
    EXPECT_EQ(warningsContaining("Level/Level_8.json: the top level is not an object"), 1);
}

TEST_F(LevelDataTest, MembersOfTheWrongKindReadAsDefaultsWithOneLogLine) {
    writeFile("Level/Level_9.json", R"({
        "ObjChance": [{"Key": "red", "P": "often"}],
        "bubble": [7, {"key": "red", "x": "3", "y": 2.5, "I": 4000000000}, {"x": 1}],
        "tile": [{"key": 5, "x": 1, "y": 1}],
        "Star": [1, 2, 3],
        "BallNumber": 9
    })");
    // Loading succeeds because the essentials are there: a named colour and 9 shots. An absent
    // "LevelType" is not a reason to refuse a level.
    ASSERT_TRUE(level().InitLveleData(9));
    ASSERT_EQ(level().getObjChances().size(), 1u);
    EXPECT_EQ(level().getObjChances()[0].P, 0);
    ASSERT_EQ(level().getBubbles().size(), 2u) << "the entry that is not an object is skipped";
    // Nothing is converted or rounded: the text "3", the fraction 2.5 and 4000000000, which is
    // beyond a 32-bit int's 2147483647, all read as 0.
    EXPECT_EQ(level().getBubbles()[0].x, 0);
    EXPECT_EQ(level().getBubbles()[0].y, 0);
    EXPECT_EQ(level().getBubbles()[0].I, 0);
    EXPECT_EQ(level().getBubbles()[1].key, "N") << "a missing key keeps the no-type key";
    EXPECT_EQ(level().getBubbles()[1].F, "N");
    // Unlike a bubble's missing key, a tile key of the wrong kind reads as empty text and not as
    // "N".
    EXPECT_EQ(level().getTiles()[0].key, "");
    EXPECT_EQ(level().getStar1(), 0);
    EXPECT_EQ(level().getGoalKey(), "");
    // Several members are wrong in this file, yet they share a single line, so a badly damaged
    // level cannot flood the log.
    EXPECT_EQ(warningsContaining("Level/Level_9.json: member"), 1);
}

// A level that cannot be played (it could never end, or its goal is one nobody knows) is refused
// when read, with one line naming the file and the field; the level loaded before stays, and the
// map's question about it has the same answer without touching the loaded level.
TEST_F(LevelDataTest, AFileThatCannotMakeAPlayableLevelIsRefusedNamingTheField) {
    // Sound building blocks: each case below combines them with one damaged or missing field, so
    // the refusal can only be about that field.
    const std::string chances = R"("ObjChance": [{"Key": "blue", "P": 100}], )";
    const std::string goal = R"("LevelType": {"Type": 1, "Number": 4, "Key": "cat"}, )";
    struct Case {
        const char* damage;
        std::string text;
        const char* named;
    };
    // A missing "BallNumber" and one of the wrong kind are told apart in the log: the first is
    // reported as absent, the second as 0, the default it reads as.
    const Case cases[] = {
        {"no shots", "{" + chances + goal + R"("BallNumber": 0})", "\"BallNumber\" is 0"},
        {"negative shots", "{" + chances + goal + R"("BallNumber": -5})", "\"BallNumber\" is -5"},
        {"shots missing", "{" + chances + goal + R"("Star": {"star1": 5}})", "has no \"BallNumber\""},
        {"shots of the wrong kind", "{" + chances + goal + R"("BallNumber": "many"})", "\"BallNumber\" is 0"},
        {"no colours", "{" + goal + R"("ObjChance": [], "BallNumber": 20})", "\"ObjChance\" names no bubble"},
        {"colours of the wrong kind", "{" + goal + R"("ObjChance": {"Key": "red"}, "BallNumber": 20})",
         "\"ObjChance\" names no bubble"},
        {"an unknown goal",
         "{" + chances + R"("LevelType": {"Type": 99, "Number": 4, "Key": "cat"}, "BallNumber": 20})",
         "\"LevelType\" has \"Type\" 99, a goal the game does not know"},
        {"a negative goal",
         "{" + chances + R"("LevelType": {"Type": -1, "Number": 4, "Key": "cat"}, "BallNumber": 20})",
         "\"LevelType\" has \"Type\" -1"},
    };
    // Each case gets its own number, 21 to 28, because the answer about a level is remembered by
    // number and a reused one would return the previous case's result.
    int number = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        ++number;
        const std::string file = "Level/Level_" + std::to_string(number) + ".json";
        writeFile(file, c.text);
        // Loads the good level again for every case, so the checks after the refusal compare
        // against a known state.
        ASSERT_TRUE(level().InitLveleData(2));
        // The order gives the expected count of 2: the question logs once, and the load then
        // checks the file itself and logs again. The repeated question further down is answered
        // from memory and adds nothing.
        EXPECT_FALSE(level().isLevelPlayable(number));
        EXPECT_FALSE(level().InitLveleData(number));
        EXPECT_EQ(level().getGoalKey(), "cat");
        EXPECT_EQ(level().getBallNumber(), 12) << "level 2 stays";
        EXPECT_EQ(warningsContaining(file + ": " + c.named), 2) << "once for the question, once for the load";
        EXPECT_FALSE(level().isLevelPlayable(number));
        EXPECT_EQ(warningsContaining(file + ": " + c.named), 2) << "the answer is remembered";
    }
    EXPECT_TRUE(level().isLevelPlayable(1));
    EXPECT_EQ(level().getBallNumber(), 12) << "asking loads nothing";
}

// The level check: thresholds must rise from above 0, or a star cannot be earned (or two come at
// once). Such a level still loads, with one log line naming its file.
TEST_F(LevelDataTest, StarThresholdsThatDoNotRiseFromAboveZeroAreReported) {
    struct Case {
        const char* star;
        bool rises;
    };
    // A missing threshold reads as 0, so the last case is 100, 200, 0 and counts as falling. Equal
    // neighbours, as in 100, 100, 300, do not count as rising either.
    const Case cases[] = {
        {R"({"star1": 100, "star2": 200, "star3": 300})", true},
        {R"({"star1": 1000})", false},
        {R"({"star1": 0, "star2": 200, "star3": 300})", false},
        {R"({"star1": -100, "star2": 200, "star3": 300})", false},
        {R"({"star1": 100, "star2": 100, "star3": 300})", false},
        {R"({"star1": 100, "star2": 300, "star3": 200})", false},
        {R"({"star1": 100, "star2": 200})", false},
    };
    int level = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        // The last check of the loop counts every warning, so lines from the case before must go.
        warnings_.clear();
        const std::string file = "Level/Level_" + std::to_string(level) + ".json";
        writeFile(file, std::string(R"({"ObjChance": [{"Key": "blue", "P": 100}], "BallNumber": 20,
                                        "LevelType": {"Type": 1, "Number": 4, "Key": "cat"}, "Star": )") +
                            c.star + "}");
        // The file name above has to be built before this line, which raises the number for the
        // next case. The local variable hides the fixture's level(), hence the direct call to the
        // instance.
        ASSERT_TRUE(LevelData::getInstance()->InitLveleData(level++));
        EXPECT_EQ(warningsContaining(file + ": star thresholds"), c.rises ? 0 : 1);
        EXPECT_EQ(static_cast<int>(warnings_.size()), c.rises ? 0 : 1);
    }
}

class LevelFileCountTest : public GameDataTestFixture {
protected:
    void SetUp() override {
        // The base set-up must run first: it creates the temporary folder and saves the search
        // paths that TearDown restores. Narrowing the search afterwards keeps the fixtures' own
        // level files out of the count.
        GameDataTestFixture::SetUp();
        useSearchPaths({tempDir_});
    }
    // An empty object would be refused as a level, having neither colours nor shots, but counting
    // only needs the file to exist.
    void writeLevels(int count) {
        for (int n = 1; n <= count; ++n) {
            writeFile("Level/Level_" + std::to_string(n) + ".json", "{}");
        }
    }
};

TEST_F(LevelFileCountTest, CountsUpToTheFirstMissingFileAndKeepsTheCount) {
    writeLevels(30);
    // Leaves a gap at 31, so the count stops at 30 although a higher file exists.
    writeFile("Level/Level_32.json", "{}");
    UiConfig* config = UiConfig::getInstance();
    // Without a pattern the call only reports a count already made; the -1 is not kept, since the
    // next call with a pattern still counts.
    EXPECT_EQ(config->getMaxConfigLevel(), -1) << "nothing counted and no pattern";
    EXPECT_EQ(config->getMaxConfigLevel("Level/Level_%d.json"), 30);
    // Fills the gap, so a fresh count would now reach 35; the 30 that comes back is the remembered
    // one.
    writeLevels(35);
    EXPECT_EQ(config->getMaxConfigLevel("Level/Level_%d.json"), 30) << "counted once";
    EXPECT_EQ(config->getMaxConfigLevel(), 30);
    EXPECT_TRUE(warnings_.empty()) << "the missing file that ends the count is expected";
}

TEST_F(LevelFileCountTest, NoLevelFilesCountZero) {
    EXPECT_EQ(UiConfig::getInstance()->getMaxConfigLevel("Level/Level_%d.json"), 0);
    // 0 is a finished count and is remembered as such, unlike -1, which means that nothing has
    // been counted.
    EXPECT_EQ(UiConfig::getInstance()->getMaxConfigLevel(), 0);
}

TEST_F(LevelFileCountTest, APatternWithoutANumberIsRefused) {
    // The file exists on purpose: a pattern without a number names it for every level, so a count
    // would never meet a missing file to stop at.
    writeFile("Level/only.json", "{}");
    EXPECT_EQ(UiConfig::getInstance()->getMaxConfigLevel("Level/only.json"), -1);
    EXPECT_EQ(warningsContaining("Level/only.json"), 1);
}

} // namespace
