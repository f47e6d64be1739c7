#include "host/Script.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

bool toNumber(const std::string& word, double& out) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    out = std::strtod(word.c_str(), &end);
    return *end == '\0' && errno == 0 && std::isfinite(out);
}

bool toTag(const std::string& word, int& out) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

struct Verb {
    const char* name;
    ScriptCommand::Kind kind;
    enum class Args { None, Point, Word, Tag } args;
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
    {"quit", ScriptCommand::Kind::Quit, Verb::Args::None},
};

// One line's command; false with the reason (without the line number) when it is malformed.
bool parseLine(const std::vector<std::string>& words, ScriptCommand& out, std::string& why) {
    if (words[0] != "at" || words.size() < 3) {
        why = "expected 'at SECONDS COMMAND ...'";
        return false;
    }
    if (!toNumber(words[1], out.at) || out.at < 0) {
        why = "'" + words[1] + "' is not a time in seconds";
        return false;
    }
    const std::string& name = words[2];
    const std::size_t given = words.size() - 3;
    for (const Verb& verb : kVerbs) {
        if (name != verb.name) {
            continue;
        }
        out.kind = verb.kind;
        const std::size_t wanted = verb.args == Verb::Args::None    ? 0
                                   : verb.args == Verb::Args::Point ? 2
                                                                    : 1;
        if (given != wanted) {
            why = name + " takes " + std::to_string(wanted) + " argument" + (wanted == 1 ? "" : "s") + ", got " +
                  std::to_string(given);
            return false;
        }
        switch (verb.args) {
        case Verb::Args::None:
            return true;
        case Verb::Args::Point: {
            double x = 0;
            double y = 0;
            if (!toNumber(words[3], x) || !toNumber(words[4], y)) {
                why = name + " needs two numbers (design units)";
                return false;
            }
            out.point = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        }
        case Verb::Args::Tag:
            if (!toTag(words[3], out.tag)) {
                why = "'" + words[3] + "' is not a node tag";
                return false;
            }
            return true;
        case Verb::Args::Word:
            out.text = words[3];
            if (out.kind == ScriptCommand::Kind::ExpectScene && out.text != "menu" && out.text != "loading" &&
                out.text != "level") {
                why = "expect-scene takes menu, loading or level, got '" + out.text + "'";
                return false;
            }
            return true;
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
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!parseScript(text.str(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
