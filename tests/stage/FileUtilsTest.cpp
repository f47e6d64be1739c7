/*
 * Checks how the file helper finds, reads and reports files, and how it prepares the writable
 * folder. Each test works in a fresh temporary folder, and a log sink collects what is logged so
 * that tests can count the lines. The helper is one shared instance, so its search paths and
 * writable path are saved before a test and put back afterwards.
 */
#include "stage/FileUtils.h"

#include "stage/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct LogLine {
    stage::LogLevel level;
    std::string tag;
    std::string message;
};

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both settings are read before the sink is installed, so anything logged on the way does
        // not end up in lines_.
        savedSearchPaths_ = files().getSearchPaths();
        savedWritablePath_ = files().getWritablePath();
        std::string pattern = (fs::temp_directory_path() / "quellmoor-files-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a buffer it can write to;
        // afterwards pattern holds the real folder name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        stage::setLogSink([this](stage::LogLevel level, const std::string& tag, const std::string& message) {
            lines_.push_back({level, tag, message});
        });
    }

    void TearDown() override {
        // The sink captures this, so it has to go before the fixture is destroyed.
        stage::setLogSink({});
        files().setSearchPaths(savedSearchPaths_);
        files().setWritablePath(savedWritablePath_);
        fs::remove_all(root_);
    }

    static stage::FileUtils& files() { return stage::FileUtils::getInstance(); }

    // Writes contents to root/relative (folders included) and returns the full path.
    std::string write(const std::string& relative, const std::string& contents) {
        fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete when the path is returned. Binary mode keeps line ends unchanged.
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    std::string folder(const std::string& relative) const { return (root_ / relative).string(); }

    fs::path root_;
    std::vector<LogLine> lines_;

private:
    std::vector<std::string> savedSearchPaths_;
    std::string savedWritablePath_;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    write("first/shared.txt", "first");
    write("second/shared.txt", "second");
    write("second/sub/only-second.txt", "only second");
    write("front/shared.txt", "front");

    // One folder is given without the closing slash and one with it; both come back with exactly
    // one.
    files().setSearchPaths({folder("first"), folder("second") + "/"});
    EXPECT_EQ(files().getSearchPaths(),
              (std::vector<std::string>{folder("first") + "/", folder("second") + "/"}));
    EXPECT_EQ(files().getStringFromFile("shared.txt"), "first");
    EXPECT_EQ(files().fullPathForFilename("sub/only-second.txt"), folder("second") + "/sub/only-second.txt");

    files().addSearchPath(folder("front"), true);
    EXPECT_EQ(files().getStringFromFile("shared.txt"), "front");
    // A folder that does not exist is accepted without a log line and simply finds nothing.
    files().addSearchPath(folder("missing"));
    EXPECT_EQ(files().getSearchPaths().back(), folder("missing") + "/");
    EXPECT_TRUE(lines_.empty());
}

// A relative folder is taken from the working folder once: the full path found through it reads
// back (it was searched for again under the folder: "res/res/fonts/..."), and so does every file
// after the working folder changes.
TEST_F(FileUtilsTest, RelativeFoldersAreResolvedOnce) {
    write("res/fonts/face.ttf", "font");
    const fs::path before = fs::current_path();
    fs::current_path(root_);
    files().setSearchPaths({"res"});
    files().setWritablePath("user");
    // Moved back before anything is read, so a path still kept as relative would now point to the
    // wrong place.
    fs::current_path(before);
    EXPECT_EQ(files().getSearchPaths(), std::vector<std::string>{folder("res") + "/"});
    EXPECT_EQ(files().getWritablePath(), folder("user") + "/");
    const std::string found = files().fullPathForFilename("fonts/face.ttf");
    EXPECT_EQ(found, folder("res/fonts/face.ttf"));
    std::string text;
    EXPECT_TRUE(files().readFile(found, text));
    EXPECT_EQ(text, "font");
    EXPECT_TRUE(lines_.empty());
}

TEST_F(FileUtilsTest, AbsolutePathsBypassTheSearchPaths) {
    std::string outside = write("outside/abs.txt", "absolute");
    // A decoy: the absolute path is repeated below the search folder, where joining the two would
    // find it.
    write("inside/" + outside, "must not be found through the search path");
    files().setSearchPaths({folder("inside")});

    EXPECT_EQ(files().fullPathForFilename(outside), outside);
    EXPECT_EQ(files().getStringFromFile(outside), "absolute");
    EXPECT_TRUE(files().fullPathForFilename(folder("outside/none.txt")).empty());
}

TEST_F(FileUtilsTest, MissingFilesFailWithOneLogLineNamingThem) {
    write("res/folder-not-file/x.txt", "x");
    files().setSearchPaths({folder("res")});
    // A bare name, a folder, an absolute path and an empty name. A folder counts as missing
    // because only files can be read.
    const std::vector<std::string> missing = {"nothing.json", "folder-not-file", folder("res/none.png"), ""};
    for (const std::string& name : missing) {
        SCOPED_TRACE(name);
        lines_.clear();
        std::string out = "untouched";
        EXPECT_FALSE(files().isFileExist(name));
        EXPECT_FALSE(files().readFile(name, out));
        EXPECT_EQ(out, "untouched");
        // One line for both calls together, so the existence check and the read must not each log
        // one.
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_EQ(lines_[0].level, stage::LogLevel::Warning);
        EXPECT_EQ(lines_[0].tag, "files");
        EXPECT_NE(lines_[0].message.find(name + ":"), std::string::npos) << lines_[0].message;

        lines_.clear();
        EXPECT_EQ(files().getStringFromFile(name), "");
        EXPECT_EQ(lines_.size(), 1u);
    }
}

TEST_F(FileUtilsTest, TheQuietReadSaysWhyAndLogsNothing) {
    write("res/here.txt", "here");
    files().setSearchPaths({folder("res")});
    struct Case {
        std::string name;
        const char* why;
    };
    // The reason depends on the kind of name: the search paths are mentioned only for a relative
    // one.
    for (const Case& c :
         {Case{"gone.txt", "not found in the search paths"}, Case{folder("res/gone.txt"), "not found"}}) {
        SCOPED_TRACE(c.name);
        std::string out = "untouched";
        std::string why;
        EXPECT_FALSE(files().readFileQuietly(c.name, out, why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(out, "untouched");
    }
    std::string out;
    std::string why;
    EXPECT_TRUE(files().readFileQuietly("here.txt", out, why));
    EXPECT_EQ(out, "here");
    EXPECT_TRUE(lines_.empty());
}

TEST_F(FileUtilsTest, ReadsEveryByteAsItIs) {
    // The length is given because the text contains a zero byte; without it the string would stop
    // there, after 10 of its 17 bytes.
    const std::string bytes("line\r\nzero\0byte\xff\n", 17);
    write("res/blob.bin", bytes);
    write("res/empty.txt", "");
    files().setSearchPaths({folder("res")});

    std::string out;
    ASSERT_TRUE(files().readFile("blob.bin", out));
    EXPECT_EQ(out, bytes);
    ASSERT_TRUE(files().readFile("empty.txt", out));
    // An empty file is a success, and it replaces the bytes left in out by the read before.
    EXPECT_EQ(out, "");
}

TEST_F(FileUtilsTest, WritableFolderIsCreatedOnFirstUse) {
    files().setWritablePath(folder("user/data"));
    // Setting the path creates nothing; the first call of the getter does.
    EXPECT_FALSE(fs::exists(folder("user")));

    EXPECT_EQ(files().getWritablePath(), folder("user/data") + "/");
    EXPECT_TRUE(fs::is_directory(folder("user/data")));
    EXPECT_EQ(files().getWritablePath(), folder("user/data") + "/");
    EXPECT_TRUE(lines_.empty());
}

TEST_F(FileUtilsTest, WritableFolderThatCannotBeCreatedIsReported) {
    // A plain file takes the place of the parent folder, so creating the folder fails whatever
    // rights the user has. The path is still returned, and the failure shows only in the log.
    write("blocked", "a file where the folder should be");
    files().setWritablePath(folder("blocked/data"));

    EXPECT_EQ(files().getWritablePath(), folder("blocked/data") + "/");
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].level, stage::LogLevel::Error);
    EXPECT_NE(lines_[0].message.find(folder("blocked/data")), std::string::npos);
}

} // namespace
