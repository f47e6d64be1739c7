/*
 * Turns a Replay into text, one item a line, and reads such text back. formatReplay and
 * parseReplay are the two halves of one format: both go through kTypes for the names of input
 * events, and flags, floats and coins are written in the form the read helpers accept, so a change
 * on one side needs its match on the other. parseReplay picks a branch by the first word of a
 * line, hands services and frame lines to readServices and readEntry, and puts the line number
 * before their errors. loadReplay and saveReplay add the file around these two.
 */
#include "host/Replay.h"

#include "host/TextFile.h"
#include "stage/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

constexpr const char* kMagic = "quellmoor-replay";
constexpr int kVersion = 1;

using Type = stage::InputEvent::Type;

// One input event's word in the file. finger tells writer and reader alike that a touch id and a
// point follow the word.
struct TypeName {
    Type type;
    const char* name;
    bool finger;
};
constexpr TypeName kTypes[] = {
    {Type::TouchBegan, "began", true},
    {Type::TouchMoved, "moved", true},
    {Type::TouchEnded, "ended", true},
    {Type::TouchCancelled, "cancelled", true},
    {Type::BackKey, "back", false},
    {Type::MenuKey, "menu", false},
    {Type::Quit, "quit", false},
    {Type::EnterBackground, "background", false},
    {Type::EnterForeground, "foreground", false},
};

const TypeName* typeNamed(const std::string& name) {
    for (const TypeName& t : kTypes) {
        if (name == t.name) {
            return &t;
        }
    }
    return nullptr;
}

// Returns a reference, so a type without a row in kTypes gets the first row and would be written
// as "began"; a new event type needs its row before it is recorded.
const TypeName& typeOf(Type type) {
    for (const TypeName& t : kTypes) {
        if (t.type == type) {
            return t;
        }
    }
    return kTypes[0];
}

// A float written so that reading it back gives the same bits.
std::string exact(float value) {
    // Nine significant digits tell any two floats apart: 0.1f is written as 0.100000001 and reads
    // back as the same float. The longest such text, sign and exponent included, is well under 32
    // characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Takes the two digits a bool streamed by formatReplay gives. out keeps its old value when the
// text is refused.
bool readFlag(const std::string& text, bool& out) {
    if (text != "0" && text != "1") {
        return false;
    }
    out = text == "1";
    return true;
}

// The services line's "name=value" words.
bool readServices(std::istringstream& words, DesktopServices& out, std::string& error) {
    std::string word;
    while (words >> word) {
        // A word without '=' becomes a name with an empty value, which the checks below refuse for
        // every name. Items may come in any order, and one left out keeps its default.
        const std::size_t eq = word.find('=');
        const std::string name = word.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
        bool ok = true;
        if (name == "video") {
            ok = value == "ready" || value == "none";
            out.videoReady = value == "ready";
        } else if (name == "reward") {
            // Digits alone, seven at most, so that std::stoi can neither throw nor overflow:
            // 9999999 passes, while -5, 10000000 and an empty value are refused.
            ok = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos &&
                 value.size() <= 7;
            out.videoReward = ok ? std::stoi(value) : 0;
        } else if (name == "fail") {
            ok = readFlag(value, out.videoFails);
        } else if (name == "offers") {
            ok = readFlag(value, out.offers);
        } else if (name == "ads") {
            ok = readFlag(value, out.nativeAds);
        } else if (name == "icon") {
            ok = readFlag(value, out.icon);
        } else {
            ok = false;
        }
        if (!ok) {
            error = "services: bad item '" + word + "'";
            return false;
        }
    }
    return true;
}

// The rest of a "frame F ..." line.
bool readEntry(std::istringstream& words, ReplayEntry& entry, std::string& error) {
    std::string what;
    words >> what;
    if (what == "answer" || what == "purchase") {
        std::string flag;
        entry.kind = what == "answer" ? ReplayEntry::Kind::Answer : ReplayEntry::Kind::Purchase;
        // The name is read as one word: in "answer some thing 1" the word "thing" lands in the
        // flag and the line is refused.
        if (!(words >> entry.name >> flag) || !readFlag(flag, entry.yes)) {
            error = what + " needs a name and 0 or 1";
            return false;
        }
        return true;
    }
    if (what == "video") {
        std::string coins;
        entry.kind = ReplayEntry::Kind::Video;
        words >> coins;
        if (coins == "fail") {
            // The digits-only check below keeps a negative count out of the file, so -1 can only
            // come from the word "fail".
            entry.coins = -1;
            return true;
        }
        if (coins.empty() || coins.size() > 7 || coins.find_first_not_of("0123456789") != std::string::npos) {
            error = "video needs a number of coins or fail";
            return false;
        }
        entry.coins = std::stoi(coins);
        return true;
    }
    const TypeName* type = typeNamed(what);
    if (!type) {
        error = "unknown item '" + what + "'";
        return false;
    }
    entry.kind = ReplayEntry::Kind::Input;
    entry.input.type = type->type;
    if (type->finger &&
        !(words >> entry.input.touchId >> entry.input.windowPoint.x >> entry.input.windowPoint.y)) {
        error = what + " needs a finger and a point";
        return false;
    }
    return true;
}

} // namespace

// Writes the lines in an order parseReplay takes: the format's name first, and end before result
// and digest, which are unknown lines until then. Entries go out as stored, so their frames must
// not decrease if the text is to be read back.
std::string formatReplay(const Replay& r) {
    std::ostringstream out;
    out << kMagic << ' ' << kVersion << "\n";
    out << "seed " << r.seed << "\n";
    out << "size " << static_cast<int>(r.size.width) << 'x' << static_cast<int>(r.size.height) << "\n";
    // Level 0 is told by leaving the line out, since parseReplay refuses a level below 1.
    if (r.level > 0) {
        out << "level " << r.level << "\n";
    }
    const DesktopServices& s = r.services;
    // The stream writes bools as 0 or 1, which is what readFlag takes.
    out << "services video=" << (s.videoReady ? "ready" : "none") << " reward=" << s.videoReward
        << " fail=" << s.videoFails << " offers=" << s.offers << " ads=" << s.nativeAds << " icon=" << s.icon
        << "\n";
    out << "profile " << r.startProfile << "\n";
    for (const ReplayEntry& e : r.entries) {
        out << "frame " << e.frame << ' ';
        switch (e.kind) {
        case ReplayEntry::Kind::Input: {
            const TypeName& type = typeOf(e.input.type);
            out << type.name;
            if (type.finger) {
                out << ' ' << e.input.touchId << ' ' << exact(e.input.windowPoint.x) << ' '
                    << exact(e.input.windowPoint.y);
            }
            break;
        }
        case ReplayEntry::Kind::Answer:
            out << "answer " << e.name << ' ' << e.yes;
            break;
        case ReplayEntry::Kind::Purchase:
            out << "purchase " << e.name << ' ' << e.yes;
            break;
        case ReplayEntry::Kind::Video:
            out << "video ";
            if (e.coins < 0) {
                out << "fail";
            } else {
                out << e.coins;
            }
            break;
        }
        out << "\n";
    }
    if (r.finished) {
        out << "end " << r.endFrame << "\n";
        out << "result " << r.result << "\n";
        out << "digest profile " << r.endProfile << "\n";
        out << "digest board " << r.endBoard << "\n";
    }
    return out.str();
}

bool parseReplay(const std::string& text, Replay& out, std::string& error) {
    // Starts from the defaults, so an absent line leaves its field at the default and nothing
    // stays from an earlier use of out. After a failure out holds what was read before the error.
    out = Replay{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool sawMagic = false;
    // Returns false so that a bad line can end the parse in one statement. why may be error
    // itself, as with the helpers' messages: the new text is built in full before it is assigned.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number in a message matches the file.
        ++number;
        // Comments go before the words are split. A line beginning with "result " is left whole,
        // because a '#' in it belongs to the outcome text.
        if (const std::size_t hash = line.find('#');
            hash != std::string::npos && line.rfind("result ", 0) != 0) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) {
            continue;
        }
        if (!sawMagic) {
            int version = 0;
            if (key != kMagic || !(words >> version) || version != kVersion) {
                return fail(std::string("not a replay file (it must start with \"") + kMagic + " " +
                            std::to_string(kVersion) + "\")");
            }
            sawMagic = true;
            continue;
        }
        if (out.finished && key != "result" && key != "digest") {
            return fail("'" + key + "' after the end");
        }
        if (key == "seed") {
            if (!(words >> out.seed)) {
                return fail("seed needs a whole number");
            }
        } else if (key == "size") {
            std::string size;
            words >> size;
            int width = 0;
            int height = 0;
            char x = 0;
            std::istringstream dims(size);
            // The three reads split 720x1280 into 720, 'x' and 1280; each side must lie from 1 to
            // 8192.
            if (!(dims >> width >> x >> height) || x != 'x' || width < 1 || height < 1 || width > 8192 ||
                height > 8192) {
                return fail("size needs WIDTHxHEIGHT");
            }
            out.size = {static_cast<float>(width), static_cast<float>(height)};
        } else if (key == "level") {
            if (!(words >> out.level) || out.level < 1) {
                return fail("level needs a level number");
            }
        } else if (key == "services") {
            if (!readServices(words, out.services, error)) {
                return fail(error);
            }
        } else if (key == "profile") {
            words >> out.startProfile;
        } else if (key == "frame") {
            ReplayEntry entry;
            // Read as a signed long so that a negative frame can be refused; read into an
            // unsigned, -3 would wrap to a huge number.
            long frame = -1;
            if (!(words >> frame) || frame < 0) {
                return fail("frame needs a frame number");
            }
            if (frame > kReplayFrameCap) {
                return fail("frame " + std::to_string(frame) + " is beyond the hour a replay may last (" +
                            std::to_string(kReplayFrameCap) + " frames)");
            }
            entry.frame = static_cast<unsigned>(frame);
            // Items may share a frame: 12, 12, 15 is accepted, 11 after 12 is not.
            if (!out.entries.empty() && entry.frame < out.entries.back().frame) {
                return fail("frames never go back");
            }
            if (!readEntry(words, entry, error)) {
                return fail(error);
            }
            out.entries.push_back(entry);
        } else if (key == "end") {
            long frame = -1;
            if (!(words >> frame) || frame < 0) {
                return fail("end needs a frame number");
            }
            if (frame > kReplayFrameCap) {
                return fail("end " + std::to_string(frame) + " is beyond the hour a replay may last (" +
                            std::to_string(kReplayFrameCap) + " frames)");
            }
            // Opens the result and digest branches below; from the next line on, other keys are
            // refused by the check above.
            out.finished = true;
            out.endFrame = static_cast<unsigned>(frame);
        } else if (key == "result" && out.finished) {
            // Takes the rest of the line with its inner spaces, where >> would stop at the first
            // one.
            std::getline(words >> std::ws, out.result);
        } else if (key == "digest" && out.finished) {
            std::string what;
            std::string digest;
            words >> what >> digest;
            if (what != "profile" && what != "board") {
                return fail("digest of profile or board");
            }
            (what == "profile" ? out.endProfile : out.endBoard) = digest;
        } else {
            return fail("unknown line '" + key + "'");
        }
    }
    if (!sawMagic) {
        error = "line 1: not a replay file";
        return false;
    }
    return true;
}

bool loadReplay(const std::string& path, Replay& out, std::string& error) {
    std::string text;
    if (!readTextFile(path, text, error)) {
        return false;
    }
    if (!parseReplay(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool saveReplay(const std::string& path, const Replay& replay) {
    // Mode "w" empties an existing file at once, so a write that fails later does not leave the
    // old replay behind.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        STAGE_LOG_ERROR("host", "%s: the replay cannot be written: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const std::string text = formatReplay(replay);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first in the test so that the file is closed even after a short write. Its
    // result counts as well: buffered text may be written out only here, so a full disk can show
    // up this late.
    if (std::fclose(file) != 0 || !written) {
        STAGE_LOG_ERROR("host", "%s: the replay could not be written completely", path.c_str());
        return false;
    }
    return true;
}
