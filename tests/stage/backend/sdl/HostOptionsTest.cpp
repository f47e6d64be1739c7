/*
 * Checks how command line arguments become a HostOptions and how its folder settings are then
 * applied. parseHostOptions fills the options or returns false with a reason in error, and
 * frameLimit works out the run's length from what was parsed. applyFolderOptions changes the
 * search paths of the one shared FileUtils, so the test that calls it saves them first and puts
 * them back at the end.
 */
#include "stage/backend/sdl/HostOptions.h"

#include "stage/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(HostOptionsTest, DefaultsEmulateAPhoneInAWindowUntilClosed) {
    stage::HostOptions options;
    std::string error;
    ASSERT_TRUE(stage::parseHostOptions({}, options, error));
    EXPECT_FALSE(options.headless);
    EXPECT_EQ(options.screenSize, stage::Size(720, 1280));
    // In a window 0 stands for no limit, not for a run of no frames.
    EXPECT_EQ(options.frameLimit(), 0);
    EXPECT_FALSE(options.seed.has_value());
    EXPECT_TRUE(options.screenshotPath.empty());
    EXPECT_EQ(options.renderer, stage::RendererChoice::Auto);
}

TEST(HostOptionsTest, RendererIsChosenByName) {
    const std::pair<const char*, stage::RendererChoice> cases[] = {
        {"auto", stage::RendererChoice::Auto},
        {"software", stage::RendererChoice::Software},
        {"gl", stage::RendererChoice::Gl},
        {"gpu", stage::RendererChoice::Gpu},
    };
    for (const auto& [name, choice] : cases) {
        // Fresh for each name, so a choice cannot linger from the case before and hide a name that
        // was ignored.
        stage::HostOptions options;
        std::string error;
        ASSERT_TRUE(stage::parseHostOptions({std::string("--renderer=") + name}, options, error)) << error;
        EXPECT_EQ(options.renderer, choice) << name;
    }
}

TEST(HostOptionsTest, EveryOptionInBothSpellings) {
    stage::HostOptions options;
    std::string error;
    // Mixes "--name value" with "--name=value". Options the parser does not know sit at the end,
    // and "5" must stay with "--level" instead of being refused or lost.
    ASSERT_TRUE(stage::parseHostOptions({"--headless", "--size", "1080x1920", "--frames=120", "--screenshot",
                                         "out.png", "--seed=-42", "--resources", "res", "--user-data=ud",
                                         "--renderer", "software", "--level", "5", "--autoplay"},
                                        options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.screenSize, stage::Size(1080, 1920));
    EXPECT_EQ(options.frames, 120);
    EXPECT_EQ(options.screenshotPath, "out.png");
    // Compares with an optional: an unset seed equals no number, so this also proves that the seed
    // was given.
    EXPECT_EQ(options.seed, -42L);
    EXPECT_EQ(options.resourceDir, "res");
    EXPECT_EQ(options.userDataDir, "ud");
    EXPECT_EQ(options.renderer, stage::RendererChoice::Software);
    // The program's own options are passed on in order.
    EXPECT_EQ(options.rest, (std::vector<std::string>{"--level", "5", "--autoplay"}));
}

TEST(HostOptionsTest, HeadlessRunsStopOnTheirOwn) {
    stage::HostOptions options;
    std::string error;
    ASSERT_TRUE(stage::parseHostOptions({"--headless"}, options, error));
    EXPECT_EQ(options.frameLimit(), stage::HostOptions::kDefaultHeadlessFrames);
    // Parsed into the same options as before; an explicit count wins over the headless default.
    ASSERT_TRUE(stage::parseHostOptions({"--frames", "3"}, options, error));
    EXPECT_EQ(options.frameLimit(), 3);
}

TEST(HostOptionsTest, MalformedValuesAreRefusedWithAReason) {
    // Among these, "0x100" is a width of zero, "1080x1920px" has text after a valid size, and
    // 99999999999 does not fit a 32-bit int. As 1920 is accepted above, the limit on a side lies
    // between that and 9000.
    const std::vector<std::vector<std::string>> cases = {
        {"--size"},
        {"--size", "1080"},
        {"--size", "0x100"},
        {"--size", "1080x1920px"},
        {"--size", "9000x100"},
        {"--frames", "-1"},
        {"--frames", "ten"},
        {"--frames", "99999999999"},
        {"--seed", "1.5"},
        {"--seed", ""},
        {"--screenshot"},
        {"--screenshot="},
        {"--headless=yes"},
        {"--renderer"},
        {"--renderer", "opengl"},
    };
    for (const auto& args : cases) {
        stage::HostOptions options;
        std::string error;
        EXPECT_FALSE(stage::parseHostOptions(args, options, error)) << args[0];
        // The reason must name the option without its value: "--headless=yes" is cut to
        // "--headless". Without an equals sign find returns npos, and substr then keeps the whole
        // argument.
        EXPECT_NE(error.find(args[0].substr(0, args[0].find('='))), std::string::npos) << error;
    }
}

TEST(HostOptionsTest, AResourceFolderThatIsNoFolderIsRefusedAndChangesNothing) {
    stage::FileUtils& files = stage::FileUtils::getInstance();
    const std::vector<std::string> searchPaths = files.getSearchPaths();
    // A writable array, because mkdtemp replaces the X's in place with the name it made.
    char pattern[] = "/tmp/quellmoor-options-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // cases use it.
    std::ofstream(root + "/file") << "not a folder";
    const struct {
        std::string folder;
        const char* says;
    } cases[] = {{root + "/missing", "no such folder"}, {root + "/file", "not a folder"}};
    for (const auto& c : cases) {
        stage::HostOptions options;
        options.resourceDir = c.folder;
        std::string error;
        // The second argument holds fallback folders. They must play no part once a resource
        // folder is given, whether it is accepted or refused.
        EXPECT_FALSE(stage::applyFolderOptions(options, {"unused"}, error));
        EXPECT_EQ(error, "--resources " + c.folder + ": " + c.says);
        EXPECT_EQ(files.getSearchPaths(), searchPaths);
    }
    stage::HostOptions options;
    options.resourceDir = root;
    std::string error;
    EXPECT_TRUE(stage::applyFolderOptions(options, {"unused"}, error)) << error;
    // The folder replaces the whole list, and gains a trailing slash.
    EXPECT_EQ(files.getSearchPaths(), std::vector<std::string>{root + "/"});
    // The paths outlive this test, and later ones in the process would otherwise search a deleted
    // folder.
    files.setSearchPaths(searchPaths);
    std::filesystem::remove_all(root);
}

} // namespace
