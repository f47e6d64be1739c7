/*
 * Reads script text into a list of timed commands and stops at the first bad line. Each line is
 * cut at '#', split into words and passed down: parseLine checks the time and finds the command in
 * kVerbs, parseArguments reads what that row asks for, and parseProfile takes over for
 * expect-profile. They share one layout of words: 0 is "at", 1 the time, 2 the command, and the
 * arguments start at 3. The reason for a refusal travels back up in why, and parseScript adds the
 * line number.
 */
#include "host/Script.h"

#include "host/TextFile.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

bool toNumber(const std::string& word, double& out) {
    // strtod reads nothing from an empty word and leaves end on its '\0', which would pass the
    // test below as the number 0.
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    out = std::strtod(word.c_str(), &end);
    // The whole word must be used up, so "1.5s" is refused. errno catches values out of range, and
    // isfinite the words "inf" and "nan", which strtod accepts.
    return *end == '\0' && errno == 0 && std::isfinite(out);
}

bool toInt(const std::string& word, int& out) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(word.c_str(), &end, 10);
    // long may be wider than int, so the range is checked before the cast. out is written only on
    // success.
    if (*end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// One command of the language: the word in the script, the kind it becomes, and the shape of its
// arguments, by which parseArguments chooses how to read them.
struct Verb {
    const char* name;
    ScriptCommand::Kind kind;
    enum class Args { None, Point, Word, Tag, Count, WordAndText, Profile } args;
};

constexpr Verb kVerbs[] = {
    {"tap", ScriptCommand::Kind::Tap, Verb::Args::Point},
    {"press", ScriptCommand::Kind::Press, Verb::Args::Point},
    {"move", ScriptCommand::Kind::Move, Verb::Args::Point},
    {"release", ScriptCommand::Kind::Release, Verb::Args::Point},
    {"tap-widget", ScriptCommand::Kind::TapWidget, Verb::Args::Word},
    {"tap-node", ScriptCommand::Kind::TapNode, Verb::Args::Tag},
    {"back", ScriptCommand::Kind::Back, Verb::Args::None},
    {"screenshot", ScriptCommand::Kind::Screenshot, Verb::Args::Word},
    {"expect-scene", ScriptCommand::Kind::ExpectScene, Verb::Args::Word},
    {"expect-widget", ScriptCommand::Kind::ExpectWidget, Verb::Args::Word},
    {"expect-no-widget", ScriptCommand::Kind::ExpectNoWidget, Verb::Args::Word},
    {"expect-text", ScriptCommand::Kind::ExpectText, Verb::Args::WordAndText},
    {"expect-profile", ScriptCommand::Kind::ExpectProfile, Verb::Args::Profile},
    {"expect-shots", ScriptCommand::Kind::ExpectShots, Verb::Args::Count},
    {"pay", ScriptCommand::Kind::Pay, Verb::Args::Word},
    {"quit", ScriptCommand::Kind::Quit, Verb::Args::None},
};

struct ProfileItem {
    const char* name;
    ScriptCommand::Profile profile;
    const char* index; // what the argument before the number names (a level, a skill), or null
    // The smallest index accepted: levels count from 1, skills from 0.
    int leastIndex;
};

constexpr ProfileItem kProfileItems[] = {
    {"unlocked", ScriptCommand::Profile::Unlocked, nullptr, 0},
    {"stars", ScriptCommand::Profile::Stars, "level", 1},
    {"score", ScriptCommand::Profile::Score, "level", 1},
    {"skill", ScriptCommand::Profile::Skill, "skill number", 0},
};

std::string arguments(std::size_t count) {
    return std::to_string(count) + " argument" + (count == 1 ? "" : "s");
}

// expect-profile's arguments, words[3] on; false with the reason when they are malformed.
bool parseProfile(const std::vector<std::string>& words, ScriptCommand& out, std::string& why) {
    for (const ProfileItem& item : kProfileItems) {
        // With no word after expect-profile every row is skipped, and the usage message at the end
        // is the answer. The size test must come first, as words[3] may not exist.
        if (words.size() < 4 || words[3] != item.name) {
            continue;
        }
        out.profile = item.profile;
        const std::size_t given = words.size() - 4; // after what to look at
        // "at 5 expect-profile stars 3 2" has six words, so two are given and two wanted; unlocked
        // has no index and wants one.
        const std::size_t wanted = item.index ? 2 : 1;
        if (given != wanted) {
            why = "expect-profile " + words[3] + " takes " + arguments(wanted) + ", got " +
                  std::to_string(given);
            return false;
        }
        int level = 0;
        if (item.index && (!toInt(words[4], level) || level < item.leastIndex)) {
            why = "'" + words[4] + "' is not a " + item.index;
            return false;
        }
        // The number is the last word in both forms: words[4] after unlocked, words[5] after an
        // item with an index.
        const std::string& number = words[words.size() - 1];
        if (!toInt(number, out.number) || out.number < 0) {
            why = "'" + number + "' is not a whole number of at least 0";
            return false;
        }
        out.level = level;
        return true;
    }
    why = "expect-profile takes unlocked N, stars LEVEL N, score LEVEL MIN or skill NUMBER N";
    return false;
}

// A command's arguments, words[3] on; false with the reason when they are malformed.
bool parseArguments(const Verb& verb, const std::vector<std::string>& words, ScriptCommand& out,
                    std::string& why) {
    const std::string& name = words[2];
    // Cannot wrap below zero, because parseLine has already refused lines of fewer than three
    // words.
    const std::size_t given = words.size() - 3;
    auto takes = [&](std::size_t wanted) {
        if (given != wanted) {
            why = name + " takes " + arguments(wanted) + ", got " + std::to_string(given);
            return false;
        }
        return true;
    };
    switch (verb.args) {
    case Verb::Args::None:
        return takes(0);
    case Verb::Args::Point: {
        double x = 0;
        double y = 0;
        if (!takes(2)) {
            return false;
        }
        if (!toNumber(words[3], x) || !toNumber(words[4], y)) {
            why = name + " needs two numbers (design units)";
            return false;
        }
        out.point = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }
    case Verb::Args::Tag:
        if (!takes(1)) {
            return false;
        }
        if (!toInt(words[3], out.tag)) {
            why = "'" + words[3] + "' is not a node tag";
            return false;
        }
        return true;
    case Verb::Args::Count:
        if (!takes(1)) {
            return false;
        }
        if (!toInt(words[3], out.number) || out.number < 0) {
            why = "'" + words[3] + "' is not a whole number of at least 0";
            return false;
        }
        return true;
    case Verb::Args::Word:
        if (!takes(1)) {
            return false;
        }
        out.text = words[3];
        // Relies on parseLine having set out.kind before the call. The three names are those
        // runningSceneName gives, so a misspelt scene is refused here and not in the middle of a
        // run.
        if (out.kind == ScriptCommand::Kind::ExpectScene && out.text != "menu" && out.text != "loading" &&
            out.text != "level") {
            why = "expect-scene takes menu, loading or level, got '" + out.text + "'";
            return false;
        }
        return true;
    case Verb::Args::WordAndText:
        if (given < 2) {
            why = name + " takes a widget name and a text, got " + arguments(given);
            return false;
        }
        out.text = words[3];
        for (std::size_t i = 4; i < words.size(); ++i) {
            // The split has already dropped the original spacing, so a text written with several
            // spaces in a row is stored with one.
            out.shown += (i > 4 ? " " : "") + words[i]; // the words of the text, one space apart
        }
        return true;
    case Verb::Args::Profile:
        return parseProfile(words, out, why);
    }
    return false;
}

// One line's command; false with the reason (without the line number) when it is malformed.
bool parseLine(const std::vector<std::string>& words, ScriptCommand& out, std::string& why) {
    // words[0] exists because parseScript skips lines without words.
    if (words[0] != "at" || words.size() < 3) {
        why = "expected 'at SECONDS COMMAND ...'";
        return false;
    }
    if (!toNumber(words[1], out.at) || out.at < 0) {
        why = "'" + words[1] + "' is not a time in seconds";
        return false;
    }
    // The cap itself is allowed: 3600 passes, 3600.5 does not.
    if (out.at > kScriptTimeCap) {
        why = "time " + words[1] + " is beyond the hour a run lasts at most (3600 s)";
        return false;
    }
    const std::string& name = words[2];
    for (const Verb& verb : kVerbs) {
        if (name == verb.name) {
            // Set before the arguments are read, since parseArguments looks at the kind for
            // expect-scene.
            out.kind = verb.kind;
            return parseArguments(verb, words, out, why);
        }
    }
    why = "unknown command '" + name + "'";
    return false;
}

} // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    out.clear();
    std::istringstream lines(text);
    std::string line;
    double lastTime = 0.0;
    for (int number = 1; std::getline(lines, line); ++number) {
        // The cut applies anywhere in the line, so neither a text nor a path can contain '#'.
        if (std::size_t hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string word; split >> word;) {
            words.push_back(word);
        }
        if (words.empty()) {
            continue;
        }
        ScriptCommand command;
        command.line = number;
        std::string why;
        if (!parseLine(words, command, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        // Equal times are allowed and keep the order of the file. ScriptPlayer::step depends on
        // this order, as it stops at the first command that is not yet due.
        if (command.at < lastTime) {
            error = "line " + std::to_string(number) + ": time " + words[1] + " is before the line above";
            return false;
        }
        lastTime = command.at;
        out.push_back(command);
    }
    return true;
}

bool loadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error) {
    std::string text;
    if (!readTextFile(path, text, error)) {
        return false;
    }
    if (!parseScript(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
