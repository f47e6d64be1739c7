// Kills the real desktop host at random moments while it plays and saves, and checks after each
// kill that the settings store is whole (it parses, every value of the type its key holds) and
// still holds every finished level's stars, score and unlocked level that a result dialog showed.
// The host plays in its simulation mode (the game's frames as fast as they run, nothing drawn) with
// the random autoplayer on levels that are won with a shot or two, so that level ends, and the saves
// they make, come often; once every level is won, a new player starts. A third of the kills come at
// a random moment of the host's life, a third a moment after the host starts its k-th write of the
// store (k random), so that many land inside a write, and a third a moment after its log says that
// the k-th result dialog of the life was shown, when what the dialog shows must already be stored.
//   QUELLMOOR_KILLS=N         the number of kills (12 by default, a bounded run)
//   QUELLMOOR_KILL_SEED=S     repeats a run (the seed is printed and recorded)

#include "host/kill/HostRun.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <random>
#include <rapidjson/document.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace hostrun;

constexpr int kDefaultKills = 12;
// A kill lands up to this long after the start: from inside the start-up's first-run writes to a
// few level ends later.
constexpr int kLongestLifeMs = 2500;
// A kill aimed at a write waits for one of the first kMostWrites writes, then up to kWriteDelayUs.
constexpr int kMostWrites = 40;
constexpr int kWriteDelayUs = 3000;

// A kill aimed at a result waits for one of the first kMostResults result lines of the life, then
// up to kResultDelayUs: the moment the promise that a shown result is stored is tightest.
constexpr int kMostResults = 3;
constexpr int kResultDelayUs = 2000;

int fromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// Waits until the log at path holds results whole result lines, or until deadline.
void awaitResults(const fs::path& path, int results, std::chrono::steady_clock::time_point deadline) {
    static const std::string result = "result shown: ";
    std::ifstream log;
    std::string line;
    while (results > 0 && std::chrono::steady_clock::now() < deadline) {
        if (!log.is_open() && (log.open(path, std::ios::binary), !log.is_open())) {
            std::this_thread::sleep_for(std::chrono::microseconds(200)); // the host has yet to make it
            continue;
        }
        const std::streampos start = log.tellg();
        if (std::getline(log, line) && !log.eof()) {
            results -= line.find(result) != std::string::npos;
            continue;
        }
        // The line is not whole yet: read it again once the host has written more.
        log.clear();
        log.seekg(start);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Waits until the store's temporary file has been created writes times in folder (watched by
// the inotify descriptor watch), or until deadline.
void awaitWrites(int watch, int writes, std::chrono::steady_clock::time_point deadline) {
    alignas(inotify_event) char buffer[4096];
    while (writes > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{watch, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return;
        }
        const ssize_t got = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && std::string(event->name) == "UserDefault.json.tmp") {
                --writes;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

TEST(HostKillTest, ProgressSurvivesKillsWhilePlaying) {
    const int kills = fromEnvironment("QUELLMOOR_KILLS", kDefaultKills);
    const unsigned seed =
        static_cast<unsigned>(fromEnvironment("QUELLMOOR_KILL_SEED", std::random_device{}()));
    RecordProperty("seed", static_cast<int>(seed));
    SCOPED_TRACE("QUELLMOOR_KILL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lifeMs(0, kLongestLifeMs);
    std::uniform_int_distribution<int> writes(1, kMostWrites);
    std::uniform_int_distribution<int> writeDelayUs(0, kWriteDelayUs);
    std::uniform_int_distribution<int> resultLines(1, kMostResults);
    std::uniform_int_distribution<int> resultDelayUs(0, kResultDelayUs);

    char pattern[] = "/tmp/quellmoor-kill-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    makeResources(root / "resources");
    const fs::path userData = root / "user-data";
    const fs::path store = userData / "UserDefault.json";
    const fs::path log = root / "host.log";
    fs::create_directories(userData);
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, userData.c_str(), IN_CREATE), 0);

    Shown shown;
    int damaged = 0;
    int lost = 0;
    int midWrite = 0;
    int players = 1;
    int results = 0; // of the players before the current one, until the end
    int won = 0;
    int kill = 0;
    for (; kill < kills; ++kill) {
        std::map<std::string, int> before;
        if (fs::exists(store)) {
            (void)checkStore(store, before);
        }
        if (before["LEVEL_STAR_" + std::to_string(kLevels)] > 0) {
            // Every level is won: replays store little, so a new player starts from the first level.
            for (const auto& entry : fs::directory_iterator(userData)) {
                fs::remove(entry.path());
            }
            before.clear();
            results += shown.results;
            won += static_cast<int>(shown.best.size());
            shown = {};
            ++players;
        }
        // Once there, the backup is there after every kill: a save replaces it, never removes it.
        const bool hadBackup = fs::exists(userData / "UserDefault.json.backup");
        const int unlocked = before.count("UNLOCK_LEVEL") ? before["UNLOCK_LEVEL"] : 1;
        fs::remove(log); // read from its start, the log is this life's alone
        const pid_t host =
            startHost(hostCommand(unlocked, random(), root / "resources", userData, 100000000), log);
        ASSERT_GT(host, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifeMs(random));
        switch (random() % 3) {
        case 0:
            std::this_thread::sleep_until(deadline);
            break;
        case 1:
            awaitWrites(watch, writes(random), deadline + std::chrono::milliseconds(kLongestLifeMs));
            std::this_thread::sleep_for(std::chrono::microseconds(writeDelayUs(random)));
            break;
        default:
            awaitResults(log, resultLines(random), deadline + std::chrono::milliseconds(kLongestLifeMs));
            std::this_thread::sleep_for(std::chrono::microseconds(resultDelayUs(random)));
            break;
        }
        ::kill(host, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(host, &status, 0), host);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the host stopped by itself:\n" << readFile(log);

        SCOPED_TRACE("kill " + std::to_string(kill));
        std::vector<std::string> problems;
        readLog(readFile(log), shown, problems);
        midWrite += fs::exists(userData / "UserDefault.json.tmp");
        awaitWrites(watch, 1 << 30, std::chrono::steady_clock::now()); // forget this life's writes
        std::map<std::string, int> stored;
        std::vector<std::string> checks = {fs::exists(store) ? checkStore(store, stored) : std::string()};
        std::map<std::string, int> unused;
        if (fs::exists(userData / "UserDefault.json.backup")) {
            checks.push_back(checkStore(userData / "UserDefault.json.backup", unused));
        } else if (hadBackup) {
            checks.push_back("the backup of the store was gone after the kill");
        }
        for (const auto& entry : fs::directory_iterator(userData)) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
                checks.push_back(entry.path().string() + " was set aside");
            }
        }
        for (const std::string& problem : problems) {
            checks.push_back("the host said: " + problem);
        }
        for (const std::string& check : checks) {
            if (!check.empty()) {
                ++damaged;
                ADD_FAILURE() << check;
            }
        }
        for (const auto& [shownLevel, best] : shown.best) {
            const std::string n = std::to_string(shownLevel);
            if (stored["LEVEL_STAR_" + n] < best.first || stored["LEVEL_SCORE_" + n] < best.second) {
                ++lost;
                ADD_FAILURE() << "level " << n << " showed " << best.first << " stars and " << best.second
                              << " points, the store holds " << stored["LEVEL_STAR_" + n] << " and "
                              << stored["LEVEL_SCORE_" + n];
            }
        }
        if (stored["UNLOCK_LEVEL"] < shown.unlocked) {
            ++lost;
            ADD_FAILURE() << "level " << shown.unlocked << " was shown unlocked, the store holds "
                          << stored["UNLOCK_LEVEL"];
        }
        if (damaged + lost > 0) {
            ++kill;
            break;
        }
        if ((kill + 1) % 100 == 0) {
            std::printf("%d kills\n", kill + 1);
            std::fflush(stdout);
        }
    }
    results += shown.results;
    won += static_cast<int>(shown.best.size());
    std::printf("seed %u: %d kills (%d inside a write of the store), %d results shown, %d levels won by %d "
                "players; %d damaged stores, %d lost values\n",
                seed, kill, midWrite, results, won, players, damaged, lost);
    RecordProperty("midWrite", midWrite);
    RecordProperty("results", results);
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_GT(results, 0) << "no level ended before a kill; the kills tested nothing";
    ::close(watch);
    fs::remove_all(root);
}

} // namespace
