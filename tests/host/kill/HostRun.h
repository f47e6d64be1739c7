#pragma once
// What the tests of the desktop host under faults (kills, a full disk, an unwritable user-data
// folder) share: a resource folder of quick wins, starting the real host, reading its settings
// store and the results its log says were shown.

#include "profile/Base64.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/capability.h>
#include <map>
#include <rapidjson/document.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace hostrun {

namespace fs = std::filesystem;

constexpr int kLevels = 60; // makeResources makes every level of the game a quick win

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The kind of value each key of the game holds.
enum class Kind { Counter, Bool, Float, Int };

inline bool kindOf(const std::string& key, Kind& kind) {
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
inline bool isCounter(const rapidjson::Value& value) {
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
inline std::string checkStore(const fs::path& path, std::map<std::string, int>& counters) {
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
inline void makeResources(const fs::path& out) {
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

// The host playing level (and the levels after it) with the random autoplayer in its simulation
// mode, for frames frames at most.
inline std::vector<std::string> hostCommand(int level, unsigned seed, const fs::path& resources,
                                            const fs::path& userData, int frames) {
    return {
        QUELLMOOR_HOST, "--headless",           "--simulate",  "--size",
        "72x128",       "--autoplay",           "--level",     std::to_string(std::clamp(level, 1, kLevels)),
        "--frames",     std::to_string(frames), "--seed",      std::to_string(seed),
        "--resources",  resources.string(),     "--user-data", userData.string()};
}

// Starts args[0] with the rest of args, its output and errors going to logFile. A host bound by
// permissions runs, where the test runs as root, without the capabilities to write or read through
// a file's permissions, as a player's own process would.
inline pid_t startHost(const std::vector<std::string>& args, const fs::path& logFile,
                       bool boundByPermissions = false) {
    pid_t child = ::fork();
    if (child != 0) {
        return child;
    }
    int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log < 0 || ::dup2(log, STDOUT_FILENO) < 0 || ::dup2(log, STDERR_FILENO) < 0) {
        ::_exit(127);
    }
    if (boundByPermissions && ::geteuid() == 0) {
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) {
                ::_exit(126);
            }
        }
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
inline void readLog(const std::string& log, Shown& shown, std::vector<std::string>& problems) {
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

} // namespace hostrun
