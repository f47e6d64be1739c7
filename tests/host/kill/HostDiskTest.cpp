// The real desktop host on a user-data folder it cannot write to: a full disk (a small tmpfs filled
// up) and a folder that refuses writes (mounted read-only, or without write permission). The host
// first plays on a writable folder and stores some progress; then, with the fault in place, it
// must play on (levels still end and the next begins), say once in its log that the settings are
// not saved, and leave every byte it had stored as it was.
// The mounts are made in a mount namespace of the test's own (a user namespace too where the test
// is not root), so they vanish with the test; a system that allows none skips the test, saying so.

#include "host/kill/HostRun.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace hostrun;

// Frames for a few quick wins (the frame limit ends each run): the run with the fault in place has
// more, so that it surely plays on past two level ends.
constexpr int kFrames = 1500;
constexpr int kFramesWithTheFault = 6000;

bool writeText(const char* path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out.flush());
}

// Gives this process mounts of its own, once; empty when it has them, else why it cannot.
const std::string& ownMounts() {
    static const std::string why = [] {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                return std::string("no mount namespace of its own (") + std::strerror(errno) + ")";
            }
            if (!writeText("/proc/self/setgroups", "deny") ||
                !writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
                return std::string("the user namespace takes no id map");
            }
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return std::string("the mounts cannot be made private (") + std::strerror(errno) + ")";
        }
        return std::string();
    }();
    return why;
}

// Every file of folder by name, with its contents.
std::map<std::string, std::string> filesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != "filler") {
            files[entry.path().filename().string()] = readFile(entry.path());
        }
    }
    return files;
}

// Writes to path until the file system has no room left; the errno of the failed write.
int fillUp(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return errno;
    }
    const std::string block(4096, 'x');
    int error = 0;
    for (;;) {
        const ssize_t written = ::write(fd, block.data(), block.size());
        if (written < 0) {
            error = errno;
            break;
        }
    }
    ::close(fd);
    return error;
}

enum class Fault { FullDisk, ReadOnlyFolder, NoWritePermission };

struct FaultCase {
    Fault fault;
    const char* name;
    const char* cause; // the system's words for it, which the log line must carry
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

class HostDiskTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        if (const std::string& why = ownMounts(); !why.empty()) {
            GTEST_SKIP() << "no tmpfs or read-only mount can be made here: " << why;
        }
        char pattern[] = "/tmp/quellmoor-disk-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        makeResources(root_ / "resources");
        userData_ = root_ / "user-data";
        fs::create_directories(userData_);
        if (GetParam().fault == Fault::FullDisk) {
            ASSERT_EQ(::mount("tmpfs", userData_.c_str(), "tmpfs", 0, "size=256k,mode=0755"), 0)
                << std::strerror(errno);
            mounted_ = true;
        }
    }

    void TearDown() override {
        if (mounted_) {
            ::umount2(userData_.c_str(), MNT_DETACH);
        }
        if (!root_.empty()) {
            fs::permissions(userData_, fs::perms::owner_all, fs::perm_options::add);
            fs::remove_all(root_);
        }
    }

    // Runs the host from level until its frames run out; its log, in which every line about the
    // settings store goes to problems and every result shown to shown.
    void play(int level, int frames, Shown& shown, std::vector<std::string>& problems,
              bool boundByPermissions = false) {
        const fs::path log = root_ / "host.log";
        const pid_t host =
            startHost(hostCommand(level, 7, root_ / "resources", userData_, frames), log, boundByPermissions);
        ASSERT_GT(host, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(host, &status, 0), host);
        const std::string text = readFile(log);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the host stopped:\n" << text;
        readLog(text, shown, problems);
        log_ = text;
    }

    // Puts the fault in place; true when it is one that binds a host bound by permissions only.
    bool breakFolder() {
        switch (GetParam().fault) {
        case Fault::FullDisk:
            EXPECT_EQ(fillUp(userData_ / "filler"), ENOSPC);
            return false;
        case Fault::ReadOnlyFolder:
            EXPECT_EQ(::mount(userData_.c_str(), userData_.c_str(), nullptr, MS_BIND, nullptr), 0)
                << std::strerror(errno);
            EXPECT_EQ(::mount(nullptr, userData_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr),
                      0)
                << std::strerror(errno);
            mounted_ = true;
            return false;
        case Fault::NoWritePermission:
            fs::permissions(userData_,
                            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
            return true;
        }
        return false;
    }

    fs::path root_;
    fs::path userData_;
    bool mounted_ = false;
    std::string log_; // the last run's
};

TEST_P(HostDiskTest, GameGoesOnSaysSoOnceAndLosesNothingStored) {
    Shown first;
    std::vector<std::string> problems;
    play(1, kFrames, first, problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    std::map<std::string, int> stored;
    ASSERT_EQ(checkStore(userData_ / "UserDefault.json", stored), "");
    ASSERT_GT(stored["UNLOCK_LEVEL"], 1) << "the first run won nothing; the fault would test nothing";
    const auto before = filesOf(userData_);

    const bool boundByPermissions = breakFolder();
    Shown second;
    play(stored["UNLOCK_LEVEL"], kFramesWithTheFault, second, problems, boundByPermissions);
    EXPECT_GT(second.results, 1) << "the game did not play on to a second level end:\n" << log_;
    ASSERT_EQ(problems.size(), 1u) << "one line for the whole run of failed writes, got:\n"
                                   << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("not saved"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(GetParam().cause), std::string::npos) << problems[0];
    EXPECT_EQ(filesOf(userData_), before) << "the stored files changed";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HostDiskTest,
    ::testing::Values(FaultCase{Fault::FullDisk, "FullDisk", "No space left on device"},
                      FaultCase{Fault::ReadOnlyFolder, "ReadOnlyFolder", "Read-only file system"},
                      FaultCase{Fault::NoWritePermission, "NoWritePermission", "Permission denied"}),
    [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
