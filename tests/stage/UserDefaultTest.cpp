/*
 * Exercises the settings store against real files in a temporary folder. A test sets values
 * through the singleton or writes the store file by hand, then calls reload() so that the store
 * drops its memory and reads the disk again, and compares values, log lines and the files left in
 * the folder. This covers round trips, type mismatches, batches, failed writes, and damaged files
 * that are set aside or recovered from a backup. The last test forks a writer process and kills it
 * at random moments; the helpers before it map a stored state to the number of setters that
 * produced it.
 */
#include "stage/UserDefault.h"

#include "stage/FileUtils.h"
#include "stage/Log.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <rapidjson/document.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs the writable buffer of a string,
        // and root_ can take the name only after the call.
        std::string pattern = (fs::temp_directory_path() / "quellmoor-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        path_ = (root_ / "UserDefault.json").string();
        store().setFilePath(path_);
        stage::setLogSink([this](stage::LogLevel, const std::string& tag, const std::string& message) {
            lines_.push_back("[" + tag + "] " + message);
        });
    }

    void TearDown() override {
        // The sink captures this, so it has to be gone before the fixture is destroyed. The store
        // is a singleton that outlives the test, so it is also turned away from root_ before the
        // folder is deleted.
        stage::setLogSink({});
        store().setFilePath("");
        fs::remove_all(root_);
    }

    static stage::UserDefault& store() { return stage::UserDefault::getInstance(); }

    // Forgets what is in memory and reads the file again, as a new process would.
    void reload() { store().setFilePath(path_); }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        return contents.str();
    }

    // The stream is a temporary that closes at the end of the statement, so the contents are in
    // the file before the next reload(). Inserting a std::string writes its full length, which the
    // store made of zero bytes depends on.
    void writeStore(const std::string& contents) const { std::ofstream(path_, std::ios::binary) << contents; }

    // Files in the store's folder whose names start with the store's name + suffix.
    std::vector<std::string> filesStartingWith(const std::string& suffix) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(root_)) {
            std::string name = entry.path().filename().string();
            // Starts-with test: the suffix ".damaged-" finds UserDefault.json.damaged-1000 as well
            // as UserDefault.json.damaged-1000-1.
            if (name.rfind("UserDefault.json" + suffix, 0) == 0) {
                found.push_back(entry.path().string());
            }
        }
        // Directory iteration has no specified order, so the result is sorted to be the same on
        // every run.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path root_;
    std::string path_;
    std::vector<std::string> lines_;
};

TEST_F(UserDefaultTest, ValuesOfEveryTypeSurviveANewProcess) {
    const char awkwardBytes[] = "quote \" backslash \\ newline \n tab \t nul \0 end \xc3\xa4";
    // The explicit length keeps the zero byte in the middle and drops only the literal's own
    // terminator; built from the bare pointer, the string would end at "nul ".
    const std::string awkward(awkwardBytes, sizeof awkwardBytes - 1);
    store().setBoolForKey("FIRST_TIME_VALUE", true);
    store().setBoolForKey("HAVE_RATE", false);
    store().setIntegerForKey("HAVE_RATE_LEVEL", 15);
    store().setIntegerForKey("min", INT_MIN);
    store().setIntegerForKey("max", INT_MAX);
    store().setFloatForKey("SOUND_VOLUME_PERCENT", 50.0f);
    store().setFloatForKey("tenth", 0.1f);
    store().setFloatForKey("huge", std::numeric_limits<float>::max());
    store().setFloatForKey("tiny", std::numeric_limits<float>::denorm_min());
    store().setFloatForKey("negative zero", -0.0f);
    store().setStringForKey("USER_GOLD", "MTU=");
    store().setStringForKey("awkward", awkward);
    store().setStringForKey("", "");
    store().setIntegerForKey("retyped", 3);
    store().setStringForKey("retyped", "now text");

    reload();
    EXPECT_TRUE(store().getBoolForKey("FIRST_TIME_VALUE"));
    EXPECT_FALSE(store().getBoolForKey("HAVE_RATE", true));
    EXPECT_EQ(store().getIntegerForKey("HAVE_RATE_LEVEL"), 15);
    EXPECT_EQ(store().getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(store().getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(store().getFloatForKey("SOUND_VOLUME_PERCENT"), 50.0f);
    // 50.0f has no fraction, so written as a bare 50 it would come back as an integer. Getting the
    // default -1 here shows that the file keeps the two types apart.
    EXPECT_EQ(store().getIntegerForKey("SOUND_VOLUME_PERCENT", -1), -1); // still a float after the reload
    EXPECT_EQ(store().getFloatForKey("tenth"), 0.1f);
    EXPECT_EQ(store().getFloatForKey("huge"), std::numeric_limits<float>::max());
    EXPECT_EQ(store().getFloatForKey("tiny"), std::numeric_limits<float>::denorm_min());
    // -0.0f == 0.0f holds, so an equality check would miss a lost sign. The default 1.0f has its
    // sign bit clear, so an absent key fails here too.
    EXPECT_TRUE(std::signbit(store().getFloatForKey("negative zero", 1.0f)));
    EXPECT_EQ(store().getStringForKey("USER_GOLD"), "MTU=");
    EXPECT_EQ(store().getStringForKey("awkward"), awkward);
    EXPECT_TRUE(store().hasKey(""));
    EXPECT_EQ(store().getStringForKey("retyped"), "now text");
    using Kind = stage::UserDefault::Kind;
    EXPECT_EQ(store().getKind("HAVE_RATE"), Kind::Bool);
    EXPECT_EQ(store().getKind("max"), Kind::Integer);
    EXPECT_EQ(store().getKind("SOUND_VOLUME_PERCENT"), Kind::Float);
    EXPECT_EQ(store().getKind("retyped"), Kind::Text);
    EXPECT_EQ(store().getKind("not there"), Kind::None);
    EXPECT_TRUE(lines_.empty());

    rapidjson::Document document;
    document.Parse(readFile(path_).c_str());
    EXPECT_TRUE(document.IsObject()) << "the store is plain JSON a person can read";
    // A save goes through a .tmp file beside the store; once the setters have returned, none may
    // be left over.
    EXPECT_TRUE(filesStartingWith(".tmp").empty());
}

TEST_F(UserDefaultTest, AbsentKeysAndOtherTypesReadTheDefault) {
    store().setBoolForKey("bool", true);
    store().setIntegerForKey("int", 7);
    store().setFloatForKey("float", 2.5f);
    store().setStringForKey("text", "7");

    EXPECT_FALSE(store().hasKey("absent"));
    EXPECT_TRUE(store().getBoolForKey("absent", true));
    EXPECT_EQ(store().getIntegerForKey("absent", 5), 5);
    EXPECT_EQ(store().getFloatForKey("absent", 8.0f), 8.0f);
    EXPECT_EQ(store().getStringForKey("absent", "dflt"), "dflt");

    // Reading with both defaults shows that the result is the default and not a conversion: int 7
    // taken as "true" would pass the first check and fail the second.
    for (const char* key : {"int", "float", "text"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store().getBoolForKey(key, true));
        EXPECT_FALSE(store().getBoolForKey(key, false));
    }
    for (const char* key : {"bool", "float", "text"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store().getIntegerForKey(key, -1), -1);
    }
    for (const char* key : {"bool", "int", "float"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store().getStringForKey(key, "dflt"), "dflt");
    }
    EXPECT_EQ(store().getFloatForKey("bool", -1.0f), -1.0f);
    EXPECT_EQ(store().getFloatForKey("text", -1.0f), -1.0f);
    // The one conversion between types: an integer may be read as a float, so 7 gives 7.0f and not
    // the default. The reverse is refused, as the loop over integer reads shows.
    EXPECT_EQ(store().getFloatForKey("int", -1.0f), 7.0f);
}

TEST_F(UserDefaultTest, HandWrittenWholeNumberReadsAsAFloat) {
    writeStore(R"({"MUSIC_VOLUME_PERCENT": 50, "big": 1e10, "int64": 5000000000})");
    reload();
    EXPECT_EQ(store().getFloatForKey("MUSIC_VOLUME_PERCENT"), 50.0f);
    EXPECT_EQ(store().getFloatForKey("big"), 1e10f);
    EXPECT_EQ(store().getFloatForKey("int64"), 5e9f);
    // 5000000000 is above INT_MAX (2147483647), so the integer read falls back to its default
    // instead of wrapping, while the float reads above accept the same number.
    EXPECT_EQ(store().getIntegerForKey("int64", -1), -1);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(UserDefaultTest, SetterWritesOnlyWhenTheValueChanges) {
    store().setIntegerForKey("UNLOCK_LEVEL", 3);
    ASSERT_TRUE(fs::exists(path_));
    // With the file gone, any write would bring it back, so its absence after the next setter and
    // flush() shows that nothing was written. flush() still returns true, as nothing is waiting to
    // be saved.
    fs::remove(path_);

    store().setIntegerForKey("UNLOCK_LEVEL", 3);
    EXPECT_TRUE(store().flush());
    EXPECT_FALSE(fs::exists(path_)) << "an unchanged value is not written again";

    store().setFloatForKey("UNLOCK_LEVEL", 3.0f); // another type is a change
    EXPECT_TRUE(fs::exists(path_));
    reload();
    EXPECT_EQ(store().getFloatForKey("UNLOCK_LEVEL"), 3.0f);
}

TEST_F(UserDefaultTest, BatchWritesOnceWhenTheLastOpenBatchCloses) {
    {
        stage::UserDefault::Batch outer;
        store().setIntegerForKey("UNLOCK_LEVEL", 3);
        {
            stage::UserDefault::Batch inner;
            store().setStringForKey("USER_NAME", "Ada");
            // Inside a batch flush() reports success without writing: the file is still absent
            // after the inner batch has closed, and appears only when the outer one does.
            EXPECT_TRUE(store().flush());
        }
        EXPECT_FALSE(fs::exists(path_)) << "an inner batch's end is not the end of the writes";
    }
    ASSERT_TRUE(fs::exists(path_));
    reload();
    EXPECT_EQ(store().getIntegerForKey("UNLOCK_LEVEL"), 3);
    EXPECT_EQ(store().getStringForKey("USER_NAME"), "Ada");
}

TEST_F(UserDefaultTest, NonFiniteFloatIsRefusedAndTheKeyKeepsItsValue) {
    store().setFloatForKey("volume", 0.5f);
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
        // Cleared on each pass, so that NaN and infinity must each produce a log line of their
        // own.
        lines_.clear();
        store().setFloatForKey("volume", bad);
        EXPECT_EQ(store().getFloatForKey("volume"), 0.5f);
        EXPECT_EQ(lines_.size(), 1u);
    }
    reload();
    EXPECT_EQ(store().getFloatForKey("volume"), 0.5f);
}

TEST_F(UserDefaultTest, FailedWritesAreReportedOnceAndRetriedOnTheNextFlush) {
    std::string folder = (root_ / "not-yet").string();
    path_ = folder + "/UserDefault.json";
    reload();

    store().setIntegerForKey("GAME_RESURRECTION", 1);
    // The missing folder is not reported on reading, as a store that does not exist yet is no
    // error. This line comes from the setter, whose write already fails at creating the .tmp file.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].rfind("[settings] " + path_ + ": not saved (" + path_ + ".tmp: cannot be created", 0),
              0u)
        << lines_[0];
    // Eight more changed values, each followed by a failing flush(), add no line; the next one is
    // logged when a write succeeds again.
    for (int more = 2; more < 10; ++more) {
        store().setIntegerForKey("GAME_RESURRECTION", more);
        EXPECT_FALSE(store().flush());
    }
    EXPECT_EQ(lines_.size(), 1u) << "one line for the whole run of failures";
    EXPECT_EQ(store().getIntegerForKey("GAME_RESURRECTION"), 9) << "the value stays in memory";

    fs::create_directory(folder);
    // No setter runs between creating the folder and this call, so flush() itself must remember
    // that the value 9 is still unsaved.
    EXPECT_TRUE(store().flush());
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[1], "[settings] " + path_ + ": saved again");
    reload();
    EXPECT_EQ(store().getIntegerForKey("GAME_RESURRECTION"), 9);
}

TEST_F(UserDefaultTest, DefaultFileIsInTheWritableFolder) {
    stage::FileUtils& files = stage::FileUtils::getInstance();
    // The writable path is shared by the whole process and has to be put back for later tests. The
    // checks up to the restore are EXPECTs, because a failing ASSERT would return early and skip
    // it.
    std::string savedWritable = files.getWritablePath();
    files.setWritablePath((root_ / "user").string());
    store().setFilePath("");
    EXPECT_EQ(store().getFilePath(), (root_ / "user" / "UserDefault.json").string());
    store().setBoolForKey("TheGameIsInited", true);
    EXPECT_TRUE(fs::exists(root_ / "user" / "UserDefault.json"));
    files.setWritablePath(savedWritable);
}

TEST_F(UserDefaultTest, DamagedStoreIsMovedAsideAndTheStoreStartsEmpty) {
    const std::string damaged[] = {
        R"({"USER_GOLD": "MTU=", "UNLOCK)", // cut off mid-write
        "",                                 // empty
        std::string(4, '\0'),               // zeros, as after a crash of an unsynced file system
        R"(["USER_GOLD"])",                 // JSON, but not a table of keys
        R"({"a": 1} {"b": 2})",             // trailing garbage
        R"({"store": {"USER_GOLD": "MTU=", "UNLOCK_LEVEL": "Mw=="}})", // a store nested one level deep
        R"({"USER_GOLD": null, "levels": [1, 2]})",                    // nothing a setting can be
    };
    // Each of these texts leaves no usable setting, and that makes the whole file count as
    // damaged, even where it is valid JSON. A file with at least one good value loses just the bad
    // ones, as OneBadValueIsDroppedByNameAndTheRestLoads shows.
    for (const std::string& contents : damaged) {
        SCOPED_TRACE(contents);
        // Removes what the previous pass set aside, so that the count of one below belongs to this
        // pass, and no name of the same second is taken, which would add a counter to the new
        // name.
        for (const std::string& old : filesStartingWith(".damaged-")) {
            fs::remove(old);
        }
        writeStore(contents);
        lines_.clear();
        reload();

        EXPECT_FALSE(store().hasKey("USER_GOLD"));
        EXPECT_FALSE(store().hasKey("a"));
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_EQ(lines_[0].rfind("[settings] " + path_ + ":", 0), 0u) << lines_[0];
        std::vector<std::string> aside = filesStartingWith(".damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(lines_[0].find(aside[0]), std::string::npos) << "the line names where the file went";
        EXPECT_EQ(readFile(aside[0]), contents);
        // Takes the text after the last dash: "UserDefault.json.damaged-1000" gives "1000", the
        // time in seconds. With a counter, as in "damaged-1000-1", it would give "1" and the check
        // would fail.
        std::string stamp = aside[0].substr(aside[0].rfind('-') + 1);
        EXPECT_NEAR(std::stoll(stamp), static_cast<long long>(std::time(nullptr)), 5);

        // A single write per pass, made when no store file is in place, leaves no backup behind.
        // With one, the next pass would recover USER_GOLD instead of starting empty.
        store().setStringForKey("USER_GOLD", "MA==");
        reload();
        EXPECT_EQ(store().getStringForKey("USER_GOLD"), "MA==");
        EXPECT_EQ(readFile(aside[0]), contents) << "the damaged file is never overwritten";
    }
}

// A store whose folder is a file is not damaged: nothing is set aside, the line says what is wrong,
// and the writes that cannot work are refused for that reason.
TEST_F(UserDefaultTest, AFolderThatIsAFileIsReportedAsSuchNotAsADamagedStore) {
    // The name begins with the store's own, so filesStartingWith() can look for files set aside
    // next to it. The dot at the end of the suffix used there leaves out this file itself.
    const std::string file = path_ + ".not-a-folder";
    std::ofstream(file) << "a file";
    store().setFilePath(file + "/UserDefault.json");
    // Setting the path does not read the file yet; the first access does. Clearing here therefore
    // still leaves the line that hasKey() brings about to be counted.
    lines_.clear();
    EXPECT_FALSE(store().hasKey("USER_GOLD"));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("a part of its folder is a file, not a folder"), std::string::npos) << lines_[0];
    EXPECT_EQ(lines_[0].find("damaged"), std::string::npos) << lines_[0];
    store().setStringForKey("USER_GOLD", "MTU=");
    EXPECT_EQ(store().getStringForKey("USER_GOLD"), "MTU=") << "kept in memory";
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_NE(lines_[1].find("a part of its folder is a file"), std::string::npos) << lines_[1];
    EXPECT_EQ(readFile(file), "a file");
    EXPECT_TRUE(filesStartingWith(".not-a-folder.").empty());
}

TEST_F(UserDefaultTest, DamagedStoresInTheSameSecondAreAllKept) {
    const std::string contents[] = {"{first", "{second", "{third"};
    for (const std::string& text : contents) {
        writeStore(text);
        reload();
        // This read is needed, not just a check: it makes the store load the file and move it
        // aside. Without it the next writeStore() would overwrite the text before the store had
        // seen it.
        EXPECT_FALSE(store().hasKey("x"));
    }
    std::vector<std::string> aside = filesStartingWith(".damaged-");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> kept;
    for (const std::string& file : aside) {
        kept.push_back(readFile(file));
    }
    // The order of the names need not be the order of writing, since files from one second differ
    // only by a counter and others by their time. Sorting the contents compares them as a set.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"{first", "{second", "{third"}));
}

TEST_F(UserDefaultTest, OneBadValueIsDroppedByNameAndTheRestLoads) {
    struct Case {
        const char* text; // the value of "bad"
        bool kept;        // read as a float
        float reads;
    };
    // The kept texts sit on the edges of float. Read as a double, 3.4028235e38 is slightly above
    // FLT_MAX yet rounds to it, so a plain comparison with FLT_MAX would refuse it; 1e39 is too
    // far off to round back.
    const Case cases[] = {
        {"0e-45", true, 0.0f},           // misread by the reader's full-precision mode
        {"1e-400", true, 0.0f},          // below the smallest float: as good as 0
        {"-0.0", true, -0.0f},           //
        {"3.4028235e38", true, FLT_MAX}, // the largest float, rounded up in its text
        {"1e39", false, 0},              // a double, but beyond a float
        {"1e400", false, 0},             // beyond a double: the reader stops at it
        {"-1e400", false, 0},            //
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234"
         "5678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678"
         "90123456789012345678901234567890123456789012345678901234567890",
         false, 0},                   // an integer beyond a double
        {"null", false, 0},           //
        {"{\"a\": 1e400}", false, 0}, // an object, with a number too big inside
        {"[1, 2]", false, 0},         //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The bad value stands between good ones, so "n" and the empty key load only if reading
        // goes on after it, even where the JSON reader itself stops at the number.
        writeStore(std::string(R"({"USER_GOLD": "MTU=", "bad": )") + c.text + R"(, "n": 2, "": true})");
        lines_.clear();
        reload();

        EXPECT_EQ(store().getStringForKey("USER_GOLD"), "MTU=");
        EXPECT_EQ(store().getIntegerForKey("n"), 2);
        EXPECT_TRUE(store().getBoolForKey(""));
        EXPECT_EQ(store().hasKey("bad"), c.kept);
        if (c.kept) {
            EXPECT_EQ(store().getFloatForKey("bad", -1.0f), c.reads);
            // Equality treats 0.0 and -0.0 as the same, so the sign bit is compared separately to
            // tell the "-0.0" case from "0e-45".
            EXPECT_EQ(std::signbit(store().getFloatForKey("bad", -1.0f)), std::signbit(c.reads));
            EXPECT_TRUE(lines_.empty()) << lines_.front();
        } else {
            ASSERT_EQ(lines_.size(), 1u);
            EXPECT_EQ(lines_[0].rfind("[settings] " + path_ + ": \"bad\" holds ", 0), 0u) << lines_[0];
            EXPECT_NE(lines_[0].find("dropped"), std::string::npos) << lines_[0];
        }
        EXPECT_TRUE(filesStartingWith(".damaged-").empty()) << "a store with one bad value is not damaged";
    }

    // A bad value under the empty key is dropped alike, and so is each of several.
    writeStore(R"({"": 1e400, "x": 1e999, "n": 3})");
    lines_.clear();
    reload();
    EXPECT_EQ(store().getIntegerForKey("n"), 3);
    EXPECT_FALSE(store().hasKey(""));
    EXPECT_FALSE(store().hasKey("x"));
    // One line for each dropped key, "" and "x"; the good value "n" keeps the file from counting
    // as damaged.
    EXPECT_EQ(lines_.size(), 2u);
}

TEST_F(UserDefaultTest, DamagedStoreIsRecoveredFromItsBackup) {
    store().setStringForKey("USER_GOLD", "MTU=");
    store().setStringForKey("UNLOCK_LEVEL", "Mw==");
    const std::string backup = path_ + ".backup";
    EXPECT_EQ(store().getBackupPath(), backup);
    ASSERT_TRUE(fs::exists(backup)) << "the store before the last write is kept";
    // The backup stays one write behind: after this setter the store holds "NA==" and the backup
    // "Mw==". That is why the recovery below brings back "Mw==" and loses the last change.
    store().setStringForKey("UNLOCK_LEVEL", "NA==");
    const std::string lastGood = readFile(path_);
    // The first half of an object lacks its closing brace, so it cannot parse, whatever the
    // store's layout is.
    const std::string damagedText = lastGood.substr(0, lastGood.size() / 2); // as by a broken disk
    writeStore(damagedText);
    lines_.clear();
    reload();

    // The backup holds the store as it was before its last write.
    EXPECT_EQ(store().getStringForKey("USER_GOLD"), "MTU=");
    EXPECT_EQ(store().getStringForKey("UNLOCK_LEVEL"), "Mw==");
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].rfind("[settings] " + path_ + ": not valid JSON", 0), 0u) << lines_[0];
    EXPECT_NE(lines_[0].find("recovered from its backup " + backup), std::string::npos) << lines_[0];
    std::vector<std::string> aside = filesStartingWith(".damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), damagedText);

    // The recovered store is on the disk at once.
    reload();
    EXPECT_EQ(store().getStringForKey("UNLOCK_LEVEL"), "Mw==");
    // Still the one line from the recovery: this second reload found a good store, so the
    // recovered values had been written back and not just held in memory.
    EXPECT_EQ(lines_.size(), 1u);

    // With the backup damaged too there is nothing to recover.
    writeStore("{");
    std::ofstream(backup, std::ios::binary) << "{";
    lines_.clear();
    reload();
    EXPECT_FALSE(store().hasKey("USER_GOLD"));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("the settings start empty"), std::string::npos) << lines_[0];
}

TEST_F(UserDefaultTest, DamagedStoreThatCannotBeMovedAsideIsNeverOverwritten) {
    // Every name the store could be moved to is taken, so it has to stay where it is.
    writeStore("{damaged");
    auto takeNamesOf = [this](long long second) {
        // A damaged store is named after the second it is moved in, with a counter from 1 to 999
        // when that name is taken. Filling the plain name and all counters blocks 1000 names for
        // each second.
        std::string base = path_ + ".damaged-" + std::to_string(second);
        std::ofstream(base) << "taken";
        for (int suffix = 1; suffix < 1000; ++suffix) {
            std::ofstream(base + "-" + std::to_string(suffix)) << "taken";
        }
    };
    // The names hold for a few seconds from now, and for longer while a busy machine takes its
    // time writing them: the reload must find every name of its second taken.
    long long covered = static_cast<long long>(std::time(nullptr)) - 1;
    // The clock is read again on each pass. If it stays at T, the seconds T, T+1 and T+2 are
    // filled and the loop ends; if writing the files takes longer, further seconds follow until
    // the lead is two again.
    while (covered < static_cast<long long>(std::time(nullptr)) + 2) {
        takeNamesOf(++covered);
    }
    reload();
    EXPECT_FALSE(store().hasKey("x"));
    store().setIntegerForKey("x", 1);
    // As long as the damaged file is in place, saving is refused, since writing would destroy the
    // only copy of its contents. The new value lives in memory alone.
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(store().getIntegerForKey("x"), 1);
    EXPECT_EQ(readFile(path_), "{damaged");
    EXPECT_GE(lines_.size(), 2u);
    EXPECT_NE(lines_[0].find("cannot be moved aside"), std::string::npos) << lines_[0];
}

// The kill test writes rounds of four values, one setter each: the round number as an int, as a
// float, as a large text (so that the kill often lands inside a write), and the round's parity as a
// bool. After n setters the store holds exactly stateAfter(n).
struct KillState {
    int integer = 0;
    float real = 0.0f;
    std::string text;
    bool parity = false;
    bool operator==(const KillState& other) const {
        return integer == other.integer && real == other.real && text == other.text && parity == other.parity;
    }
};

std::string roundText(int round) {
    // Round 0 is the empty string, which is what a fresh store reads. The number in front tells
    // rounds with the same letter apart: 1 and 27 are both filled with 'b'.
    return round == 0 ? std::string()
                      : std::to_string(round) + ":" + std::string(256 * 1024, 'a' + round % 26);
}

KillState stateAfter(long long steps) {
    // Splits the count into full rounds and setters done in the next one. For 6 steps, rounds is 1
    // and step is 2: the int and the float are already 2, while the text is still that of round 1
    // and the parity is true.
    int rounds = static_cast<int>(steps / 4);
    int step = static_cast<int>(steps % 4);
    return {rounds + (step >= 1), static_cast<float>(rounds + (step >= 2)), roundText(rounds + (step >= 3)),
            rounds % 2 == 1};
}

KillState readKillState(stage::UserDefault& store) {
    return {store.getIntegerForKey("kill.int"), store.getFloatForKey("kill.float"),
            store.getStringForKey("kill.text"), store.getBoolForKey("kill.parity")};
}

// The number of setters that produced the stored state; -1 when no number of setters does.
long long stepsOf(const KillState& state) {
    // The int is the first value of a round, so integer i is in the store from step 4i-3 to step
    // 4i, and only these few states need building. For 2 the loop tries 4 to 8, of which 5 to 8
    // can match. A negative integer tries none and gives -1.
    for (long long steps = std::max(0LL, 4LL * state.integer - 4); steps <= 4LL * state.integer; ++steps) {
        if (stateAfter(steps) == state) {
            return steps;
        }
    }
    return -1;
}

// Body of the forked child. It leaves through _exit, so that the exit handlers and buffered output
// copied from the test process do not run a second time. Code 3 means the loaded state fits no
// number of setters, 4 that the pipe failed, 0 that all writes were done.
[[noreturn]] void runWriter(const std::string& path, int ackFd) {
    stage::UserDefault& store = stage::UserDefault::getInstance();
    // The fork copied the parent's store with its values in memory; setting the path drops them,
    // so the child starts from what is on the disk.
    store.setFilePath(path);
    long long steps = stepsOf(readKillState(store));
    if (steps < 0) {
        ::_exit(3);
    }
    // Tells the parent that loading is over, so that its random delay falls among the writes.
    if (::write(ackFd, &steps, sizeof steps) != static_cast<ssize_t>(sizeof steps)) {
        ::_exit(4);
    }
    // The limit lets the child end by itself if the kill never comes. In the normal course it is
    // killed long before 100000 setters.
    for (long long stop = steps + 100000; steps < stop;) {
        KillState next = stateAfter(steps + 1);
        switch (steps % 4) {
        case 0:
            store.setIntegerForKey("kill.int", next.integer);
            break;
        case 1:
            store.setFloatForKey("kill.float", next.real);
            break;
        case 2:
            store.setStringForKey("kill.text", next.text);
            break;
        default:
            store.setBoolForKey("kill.parity", next.parity);
            break;
        }
        ++steps;
        // The setter has returned, so this state is promised to survive.
        if (::write(ackFd, &steps, sizeof steps) != static_cast<ssize_t>(sizeof steps)) {
            ::_exit(4);
        }
    }
    ::_exit(0);
}

TEST_F(UserDefaultTest, WriterKilledAtRandomMomentsNeverLosesOrDamagesTheStore) {
    const int kills = 150;
    // The seed goes into the report and into every failure message, so the same delays can be
    // drawn again. Where in a write a kill lands still depends on the machine.
    const unsigned seed = std::random_device{}();
    RecordProperty("seed", static_cast<int>(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 30000);

    long long promised = 0;
    int killedMidWrite = 0;
    // Early kills can come before the second write, when no backup exists yet, so its presence is
    // demanded only once it has been seen.
    bool hadBackup = false;
    for (int kill = 0; kill < kills; ++kill) {
        int ack[2];
        ASSERT_EQ(::pipe(ack), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ack[0]);
            // Does not return, so the child never goes on into the parent's loop. What it logs
            // lands in its own copy of lines_; the parent finds problems by loading the file
            // itself.
            runWriter(path_, ack[1]);
        }
        ::close(ack[1]);
        // The first message holds the step the child loaded, and the read blocks until it comes.
        // It must equal the state checked after the previous kill, or the two processes read the
        // same file differently.
        long long acknowledged = 0;
        if (::read(ack[0], &acknowledged, sizeof acknowledged) != static_cast<ssize_t>(sizeof acknowledged) ||
            acknowledged != promised) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            FAIL() << "the writer did not start from the state last checked (" << acknowledged << ")";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Only death by the signal counts. A child that left with 3 or 4, or ran out of writes,
        // would otherwise pass for a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);

        // Drains the acknowledgements sent before the kill and keeps the last. The loop ends
        // because the child is dead and the parent has closed its own write end; with that end
        // open, the read would block for good.
        while (::read(ack[0], &acknowledged, sizeof acknowledged) ==
               static_cast<ssize_t>(sizeof acknowledged)) {
            promised = acknowledged;
        }
        ::close(ack[0]);
        // A .tmp file still there means that the kill came between its creation and the end of the
        // save, so it serves to count the kills that hit a write.
        killedMidWrite += !filesStartingWith(".tmp").empty();
        // Once there, the backup is there after every kill: a write replaces it, never removes it.
        ASSERT_TRUE(!hadBackup || fs::exists(store().getBackupPath()))
            << "kill " << kill << " left no backup";
        hadBackup = fs::exists(store().getBackupPath());

        reload();
        long long stored = stepsOf(readKillState(store()));
        SCOPED_TRACE("kill " + std::to_string(kill) + ", promised " + std::to_string(promised));
        // The kill may fall after a value reached the disk but before its acknowledgement, so with
        // 41 promised both 41 and 42 are right. A state that fits no step count gives -1 and fails
        // here as well.
        ASSERT_GE(stored, promised) << "an acknowledged value was lost or the store is damaged";
        ASSERT_LE(stored, promised + 1) << "more than the one write in flight landed";
        ASSERT_TRUE(lines_.empty()) << lines_.front();
        ASSERT_TRUE(filesStartingWith(".damaged-").empty());
        // The next child loads what is on the disk, which may be one step beyond the last
        // acknowledgement, so counting goes on from there.
        promised = stored;
    }
    RecordProperty("killedMidWrite", killedMidWrite);
    std::printf("%d of %d kills landed inside a write; %lld setters survived\n", killedMidWrite, kills,
                promised);
    // Four setters make one round. With fewer, the large text and the parity may never have been
    // written, and surviving the kills would prove little.
    EXPECT_GE(promised, 4) << "the writer never finished a round; the kills tested nothing";
}

} // namespace
