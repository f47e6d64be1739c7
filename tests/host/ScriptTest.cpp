/*
 * Checks the script language that drives a run from text: parseScript turns lines of the form "at
 * SECONDS command arguments" into ScriptCommand records, and loadScript takes the same from a
 * path. The first two tests feed good scripts and compare the kind of each record and a sample of
 * the other fields. The third feeds one bad line at a time behind a good one and checks the
 * refusal's line number, its reason and what was already read. Both functions return false on
 * failure and explain it through the error string, which the tests print when an expectation
 * fails.
 */
#include "host/Script.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptTest, ReadsEveryCommandWithItsTimeAndLine) {
    // The text mixes in what must yield no command: a comment line, an empty line, a comment after
    // a command and leading blanks before the last one. Three pairs of commands share a time, so
    // times may repeat and only a step backwards is refused.
    const std::string text = "# a walk\n"
                             "\n"
                             "at 0.5 tap 360 640   # the middle\n"
                             "at 1 press 10.5 20\n"
                             "at 1 move 30 40\n"
                             "at 1.25 release 50 60\n"
                             "at 2 tap-widget btn_play\n"
                             "at 3 tap-node 6001\n"
                             "at 3 back\n"
                             "at 4 screenshot /tmp/a.png\n"
                             "at 5 expect-scene level\n"
                             "at 5 pay quellmoor.coins1\n"
                             "  at 6 quit\n";
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript(text, commands, error)) << error;
    // Thirteen lines less the comment and the empty one leave 11 commands. This has to stop the
    // test on a mismatch, because the loop below indexes kinds by the size of commands and the
    // later checks use fixed indices.
    ASSERT_EQ(commands.size(), 11u);
    const Kind kinds[] = {Kind::Tap,         Kind::Press,   Kind::Move, Kind::Release,
                          Kind::TapWidget,   Kind::TapNode, Kind::Back, Kind::Screenshot,
                          Kind::ExpectScene, Kind::Pay,     Kind::Quit};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].kind, kinds[i]) << i;
    }
    EXPECT_DOUBLE_EQ(commands[0].at, 0.5);
    // The coordinates used here, 10.5 included, have exact float values, so comparing for equality
    // is not upset by rounding.
    EXPECT_EQ(commands[0].point, stage::Vec2(360, 640));
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].point, stage::Vec2(10.5f, 20));
    EXPECT_EQ(commands[4].text, "btn_play");
    EXPECT_EQ(commands[5].tag, 6001);
    EXPECT_EQ(commands[7].text, "/tmp/a.png");
    EXPECT_EQ(commands[8].text, "level");
    EXPECT_EQ(commands[9].text, "quellmoor.coins1");
    EXPECT_EQ(commands[10].line, 13);
}

// Here the commands that check rather than act are read. They fill further fields: shown holds the
// text expected on a widget, while profile, level and number hold an expected figure of the
// profile.
TEST(ScriptTest, ReadsTheChecks) {
    const std::string text = "at 1 expect-widget btn_continue\n"
                             "at 1 expect-no-widget win_3star\n"
                             "at 1 expect-text AtlasLabel_score 265\n"
                             "at 1 expect-text notice Drag   to aim  # words keep one space between them\n"
                             "at 1 expect-profile unlocked 2\n"
                             "at 1 expect-profile stars 1 3\n"
                             "at 1 expect-profile score 12 0\n"
                             "at 1 expect-profile skill 0 4\n"
                             "at 1 expect-shots 17\n";
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript(text, commands, error)) << error;
    ASSERT_EQ(commands.size(), 9u);
    EXPECT_EQ(commands[0].kind, Kind::ExpectWidget);
    EXPECT_EQ(commands[0].text, "btn_continue");
    EXPECT_EQ(commands[1].kind, Kind::ExpectNoWidget);
    EXPECT_EQ(commands[1].text, "win_3star");
    EXPECT_EQ(commands[2].kind, Kind::ExpectText);
    EXPECT_EQ(commands[2].text, "AtlasLabel_score");
    EXPECT_EQ(commands[2].shown, "265");
    // The text is the rest of the line after the widget name, put together again from its words:
    // the three spaces after "Drag" become one, and the blanks and the comment behind "aim" are
    // gone.
    EXPECT_EQ(commands[3].shown, "Drag to aim");
    using Profile = ScriptCommand::Profile;
    // What level holds depends on the profile kind. It stays 0 for unlocked, which takes one
    // figure only, and for skill it carries the skill number, where 0 is valid although level 0 is
    // refused for stars.
    const struct {
        Profile profile;
        int level;
        int number;
    } profiles[] = {
        {Profile::Unlocked, 0, 2}, {Profile::Stars, 1, 3}, {Profile::Score, 12, 0}, {Profile::Skill, 0, 4}};
    // The four profile lines follow four other checks in the script, so row i of the table belongs
    // to command 4 + i.
    for (int i = 0; i < 4; ++i) {
        const ScriptCommand& c = commands[4 + i];
        EXPECT_EQ(c.kind, Kind::ExpectProfile) << i;
        EXPECT_EQ(c.profile, profiles[i].profile) << i;
        EXPECT_EQ(c.level, profiles[i].level) << i;
        EXPECT_EQ(c.number, profiles[i].number) << i;
    }
    EXPECT_EQ(commands[8].kind, Kind::ExpectShots);
    EXPECT_EQ(commands[8].number, 17);
}

TEST(ScriptTest, ABadLineIsRefusedWithItsNumberAndReason) {
    struct Case {
        // The line is put second in a script, behind "at 1 back"; says is a part of the message,
        // not the whole of it.
        const char* line;
        const char* says;
    };
    // Each row should fail for its own reason, so the times are mostly 1, equal to the line
    // before. Only "at 0.5 back" is meant to fail on order; -1 is earlier too, but is reported as
    // no time at all, which shows that the time itself is judged first. The tag 99999999999 is all
    // digits, yet beyond a 32-bit int.
    const Case cases[] = {
        {"tap 1 2", "expected 'at SECONDS"},
        {"at", "expected 'at SECONDS"},
        {"at soon tap 1 2", "'soon' is not a time"},
        {"at -1 back", "'-1' is not a time"},
        {"at nan back", "'nan' is not a time"},
        {"at 3600.5 back", "time 3600.5 is beyond the hour a run lasts at most"},
        {"at 1e300 quit", "time 1e300 is beyond the hour"},
        {"at 1 jump", "unknown command 'jump'"},
        {"at 1 tap 5", "tap takes 2 arguments, got 1"},
        {"at 1 tap x 5", "tap needs two numbers"},
        {"at 1 back now", "back takes 0 arguments, got 1"},
        {"at 1 tap-widget", "tap-widget takes 1 argument, got 0"},
        {"at 1 tap-node six", "'six' is not a node tag"},
        {"at 1 tap-node 99999999999", "is not a node tag"},
        {"at 1 expect-scene map", "expect-scene takes menu, loading or level"},
        {"at 0.5 back", "is before the line above"},
        {"at 1 expect-widget", "expect-widget takes 1 argument, got 0"},
        {"at 1 pay", "pay takes 1 argument, got 0"},
        {"at 1 expect-no-widget a b", "expect-no-widget takes 1 argument, got 2"},
        {"at 1 expect-text AtlasLabel_score", "expect-text takes a widget name and a text, got 1 argument"},
        {"at 1 expect-profile",
         "expect-profile takes unlocked N, stars LEVEL N, score LEVEL MIN or skill NUMBER N"},
        {"at 1 expect-profile skill 1", "expect-profile skill takes 2 arguments, got 1"},
        {"at 1 expect-profile skill -1 2", "'-1' is not a skill number"},
        {"at 1 expect-shots", "expect-shots takes 1 argument, got 0"},
        {"at 1 expect-shots many", "'many' is not a whole number of at least 0"},
        {"at 1 expect-profile coins 5", "expect-profile takes unlocked N"},
        {"at 1 expect-profile unlocked", "expect-profile unlocked takes 1 argument, got 0"},
        {"at 1 expect-profile stars 2", "expect-profile stars takes 2 arguments, got 1"},
        {"at 1 expect-profile score 1 2 3", "expect-profile score takes 2 arguments, got 3"},
        {"at 1 expect-profile stars 0 1", "'0' is not a level"},
        {"at 1 expect-profile stars one 1", "'one' is not a level"},
        {"at 1 expect-profile score 1 -5", "'-5' is not a whole number of at least 0"},
        {"at 1 expect-profile unlocked 2.5", "'2.5' is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(parseScript(std::string("at 1 back\n") + c.line + "\n", commands, error));
        // Searching backwards from position 0 can match only at the very start, so this asks for
        // the message to begin with the line number.
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The good first line stays in commands after the refusal, so a caller must go by the
        // return value and not by whether the list is empty.
        EXPECT_EQ(commands.size(), 1u);
    }
}

TEST(ScriptTest, AMissingFileIsNamed) {
    std::vector<ScriptCommand> commands;
    std::string error;
    // The path has to appear in the error, since no line number could tell the user which script
    // was meant.
    EXPECT_FALSE(loadScript("/nonexistent/walk.txt", commands, error));
    EXPECT_NE(error.find("/nonexistent/walk.txt"), std::string::npos);
}

} // namespace
