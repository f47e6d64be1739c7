#include "host/Script.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptTest, ReadsEveryCommandWithItsTimeAndLine) {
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
                             "  at 6 quit\n";
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript(text, commands, error)) << error;
    ASSERT_EQ(commands.size(), 10u);
    const Kind kinds[] = {Kind::Tap,     Kind::Press, Kind::Move,       Kind::Release,     Kind::TapWidget,
                          Kind::TapNode, Kind::Back,  Kind::Screenshot, Kind::ExpectScene, Kind::Quit};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].kind, kinds[i]) << i;
    }
    EXPECT_DOUBLE_EQ(commands[0].at, 0.5);
    EXPECT_EQ(commands[0].point, stage::Vec2(360, 640));
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].point, stage::Vec2(10.5f, 20));
    EXPECT_EQ(commands[4].text, "btn_play");
    EXPECT_EQ(commands[5].tag, 6001);
    EXPECT_EQ(commands[7].text, "/tmp/a.png");
    EXPECT_EQ(commands[8].text, "level");
    EXPECT_EQ(commands[9].line, 12);
}

TEST(ScriptTest, ABadLineIsRefusedWithItsNumberAndReason) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"tap 1 2", "expected 'at SECONDS"},
        {"at", "expected 'at SECONDS"},
        {"at soon tap 1 2", "'soon' is not a time"},
        {"at -1 back", "'-1' is not a time"},
        {"at nan back", "'nan' is not a time"},
        {"at 1 jump", "unknown command 'jump'"},
        {"at 1 tap 5", "tap takes 2 arguments, got 1"},
        {"at 1 tap x 5", "tap needs two numbers"},
        {"at 1 back now", "back takes 0 arguments, got 1"},
        {"at 1 tap-widget", "tap-widget takes 1 argument, got 0"},
        {"at 1 tap-node six", "'six' is not a node tag"},
        {"at 1 tap-node 99999999999", "is not a node tag"},
        {"at 1 expect-scene map", "expect-scene takes menu, loading or level"},
        {"at 0.5 back", "is before the line above"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(parseScript(std::string("at 1 back\n") + c.line + "\n", commands, error));
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(commands.size(), 1u);
    }
}

TEST(ScriptTest, AMissingFileIsNamed) {
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(loadScript("/nonexistent/walk.txt", commands, error));
    EXPECT_NE(error.find("/nonexistent/walk.txt"), std::string::npos);
}

} // namespace
