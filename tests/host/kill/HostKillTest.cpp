// Kills the real desktop host at random moments while it plays and saves, and checks after each
// kill that the settings store is whole (it parses, every value of the type its key holds) and
// still holds every finished level's stars, score and unlocked level that a result dialog showed.
// The host plays in its simulation mode (the game's frames as fast as they run, nothing drawn) with
// the random autoplayer on levels that are won with a shot or two, so that level ends, and the saves
// they make, come often. Half the kills come at a random moment of
// the host's life, half a moment after the host starts its k-th write of the store (k random), so
// that many land inside a write.
//   QUELLMOOR_KILLS=N         the number of kills (16 by default, a bounded run)
//   QUELLMOOR_KILL_SEED=S     repeats a run (the seed is printed and recorded)

#include "profile/Base64.h"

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

constexpr int kDefaultKills = 16;
constexpr int kLevels = 60; // the fixture plays every level of the game as a quick win
// A kill lands up to this long after the start: from inside the start-up's first-run writes to a
// few level ends later.
constexpr int kLongestLifeMs = 2500;
// A kill aimed at a write waits for one of the first kMostWrites writes, then up to kWriteDelayUs.
constexpr int kMostWrites = 40;
constexpr int kWriteDelayUs = 3000;

int fromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The kind of value each key of the game holds.
enum class Kind { Counter, Bool, Float, Int };

bool kindOf(const std::string& key, Kind& kind) {
    static const std::regex counter(
        "USER_GOLD|UNLOCK_LEVEL|DESIGN_LEVEL_NUM|SOUND_VALUE|MUSIC_VALUE|(SKILL_NUM|LEVEL_STAR|LEVEL_SCORE|"
        "LEVEL_HIGH_SCORE)_[0-9]+");
    static const std::regex flag("TheGameIsInited|SOUND_ON|MUSIC_ON|FIRST_TIME_VALUE|HAVE_RATE");
    static const std::regex real("SOUND_VOLUME_PERCENT|MUSIC_VOLUME_PERCENT");
    static const std::regex whole("HAVE_RATE_LEVEL|GAME_RESURRECTION");
    for (const auto& [pattern, k] : {std::pair{&counter, Kind::Counter}, std::pair{&flag, Kind::Bool},
                                     std::pair{&real, Kind::Float}, std::pair{&whole, Kind::Int}}) {
        if (std::regex_match(key, *pattern)) {
            kind = k;
            return true;
        }
    }
    return false;
}

// A counter is the whole Base64 of a decimal number.
bool isCounter(const rapidjson::Value& value) {
    static const std::regex base64("([A-Za-z0-9+/]{4})*([A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?");
    static const std::regex decimal("-?[0-9]+");
    if (!value.IsString()) {
        return false;
    }
    const std::string text(value.GetString(), value.GetStringLength());
    return !text.empty() && std::regex_match(text, base64) &&
           std::regex_match(base64DecodePrefix(text), decimal);
}

// Why the store at path is not whole, or empty when it is; counters are read into counters.
std::string checkStore(const fs::path& path, std::map<std::string, int>& counters) {
    const std::string text = readFile(path);
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        return path.string() + " does not parse as a JSON object";
    }
    for (const auto& member : document.GetObject()) {
        const std::string key = member.name.GetString();
        const rapidjson::Value& value = member.value;
        Kind kind{};
        if (!kindOf(key, kind)) {
            return path.string() + ": unknown key " + key;
        }
        const bool right = kind == Kind::Counter ? isCounter(value)
                           : kind == Kind::Bool  ? value.IsBool()
                           : kind == Kind::Float ? value.IsNumber()
                                                 : value.IsInt();
        if (!right) {
            return path.string() + ": " + key + " holds a value of the wrong type";
        }
        if (kind == Kind::Counter) {
            counters[key] = std::atoi(base64DecodePrefix(value.GetString()).c_str());
        }
    }
    return {};
}

// The build's resource folder with every level replaced by the quick win of the host's walks.
void makeResources(const fs::path& out) {
    const fs::path resources = QUELLMOOR_BINARY_DIR "/Resources";
    fs::create_directories(out / "Level");
    for (const auto& entry : fs::directory_iterator(resources)) {
        if (entry.path().filename() != "Level") {
            fs::create_directory_symlink(entry.path(), out / entry.path().filename());
        }
    }
    for (int level = 1; level <= kLevels; ++level) {
        fs::copy_file(QUELLMOOR_SOURCE_DIR "/tests/host/levels/won.json",
                      out / "Level" / ("Level_" + std::to_string(level) + ".json"));
    }
}

pid_t startHost(const std::vector<std::string>& args, const fs::path& logFile) {
    pid_t child = ::fork();
    if (child != 0) {
        return child;
    }
    int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log < 0 || ::dup2(log, STDOUT_FILENO) < 0 || ::dup2(log, STDERR_FILENO) < 0) {
        ::_exit(127);
    }
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// The best a result dialog has shown, per level, and the highest unlocked level it showed.
struct Shown {
    std::map<int, std::pair<int, int>> best; // level -> (stars, score) of won results
    int unlocked = 0;
    int results = 0;
};

// Reads the result lines of a host's log into shown; lines about the settings store go to problems.
void readLog(const std::string& log, Shown& shown, std::vector<std::string>& problems) {
    static const std::regex result(
        "result shown: level=([0-9]+) won=([01]) score=([0-9]+) stars=([0-9]+) unlocked=([0-9]+)");
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        if (lines.eof()) {
            break; // cut off by the kill
        }
        std::smatch m;
        if (std::regex_search(line, m, result)) {
            ++shown.results;
            const int level = std::stoi(m[1]);
            const int score = std::stoi(m[3]);
            const int stars = std::stoi(m[4]);
            if (m[2] == "1" && stars > 0) {
                auto& best = shown.best[level];
                best = {std::max(best.first, stars), std::max(best.second, score)};
            }
            shown.unlocked = std::max(shown.unlocked, std::stoi(m[5]));
        } else if (line.find("[settings]") != std::string::npos) {
            problems.push_back(line);
        }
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
    std::uniform_int_distribution<int> writes(0, kMostWrites); // 0: a moment of the whole life
    std::uniform_int_distribution<int> writeDelayUs(0, kWriteDelayUs);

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
    for (int kill = 0; kill < kills; ++kill) {
        std::map<std::string, int> before;
        if (fs::exists(store)) {
            (void)checkStore(store, before);
        }
        const int unlocked = before.count("UNLOCK_LEVEL") ? before["UNLOCK_LEVEL"] : 1;
        const std::string level = std::to_string(std::clamp(unlocked, 1, kLevels));
        const pid_t host =
            startHost({QUELLMOOR_HOST, "--headless", "--simulate", "--size", "72x128", "--autoplay",
                       "--level", level, "--frames", "100000000", "--seed", std::to_string(random()),
                       "--resources", (root / "resources").string(), "--user-data", userData.string()},
                      log);
        ASSERT_GT(host, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifeMs(random));
        if (const int k = random() % 2 == 0 ? writes(random) : 0; k > 0) {
            awaitWrites(watch, k, deadline + std::chrono::milliseconds(kLongestLifeMs));
            std::this_thread::sleep_for(std::chrono::microseconds(writeDelayUs(random)));
        } else {
            std::this_thread::sleep_until(deadline);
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
            break;
        }
    }
    std::printf("%d kills (%d inside a write of the store), %d results shown, %d levels won; %d damaged "
                "stores, %d lost values\n",
                kills, midWrite, shown.results, static_cast<int>(shown.best.size()), damaged, lost);
    RecordProperty("midWrite", midWrite);
    RecordProperty("results", shown.results);
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_GT(shown.results, 0) << "no level ended before a kill; the kills tested nothing";
    ::close(watch);
    fs::remove_all(root);
}

} // namespace
