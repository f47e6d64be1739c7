// The JSON-lines analytics file.

#include "bridge/AnalyticsFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string contents(const std::filesystem::path& path) {
    // Binary mode keeps line endings as they are on disk, so the comparisons see the exact bytes.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class AnalyticsFileTest : public ::testing::Test {
protected:
    AnalyticsFileTest() {
        // The test's name is part of the folder's name, so tests running at the same time don't
        // share a folder. The same name can come up again in a later run, so leftovers are removed
        // before the folder is made.
        folder = std::filesystem::temp_directory_path() /
                 ("analytics-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~AnalyticsFileTest() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(AnalyticsFileTest, EachCallAndEventIsALineOnDiskAsSoonAsItIsWritten) {
    const std::filesystem::path path = folder / "a.jsonl";
    // The temporary stream closes at the end of this statement, so the old line is on disk before
    // the file is opened again.
    std::ofstream(path) << "an earlier run's line\n";
    auto file = AnalyticsFile::open(path.string());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(contents(path), ""); // a new run starts a new file
    file->write({"startLevel", "3", "3"});
    // Read while the file is still open: what a crash right now would leave.
    EXPECT_EQ(contents(path), "{\"call\":\"startLevel\",\"argument\":\"3\"}\n");
    file->writeEvent("into_level", "level_id", 3);
    file->writeEvent("fail_level", "level_id", -1);
    EXPECT_EQ(contents(path), "{\"call\":\"startLevel\",\"argument\":\"3\"}\n"
                              "{\"event\":\"into_level\",\"label\":\"level_id\",\"value\":3}\n"
                              "{\"event\":\"fail_level\",\"label\":\"level_id\",\"value\":-1}\n");
}

TEST_F(AnalyticsFileTest, TheApplicationKeyIsNotStored) {
    const std::filesystem::path path = folder / "key.jsonl";
    auto file = AnalyticsFile::open(path.string());
    ASSERT_NE(file, nullptr);
    // A call has a name, its real argument and the text to store for it. Only the first and third
    // reach the file, so a caller hides a value by passing a different third part.
    file->write({"start", "5e2b9c41d07a3f86b1c4e290", "(application key)"});
    EXPECT_EQ(contents(path), "{\"call\":\"start\",\"argument\":\"(application key)\"}\n");
}

TEST_F(AnalyticsFileTest, TextsAreQuotedAsJson) {
    const struct {
        const char* text;
        const char* quoted;
    } cases[] = {
        {"", "\"\""},
        {"plain 01", "\"plain 01\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"two\nlines\ttab", "\"two\\u000alines\\u0009tab\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnalyticsFile::quoted(c.text), c.quoted) << c.text;
    }
}

TEST_F(AnalyticsFileTest, AFileThatCannotBeWrittenIsNoFile) {
    // The missing parent folder is not created. Failure shows as a null pointer, so callers must
    // check the result before writing.
    EXPECT_EQ(AnalyticsFile::open((folder / "no-such-folder" / "a.jsonl").string()), nullptr);
    EXPECT_EQ(AnalyticsFile::open(folder.string()), nullptr); // a folder
}

} // namespace
