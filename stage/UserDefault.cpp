#include "stage/UserDefault.h"

#include "stage/FileUtils.h"
#include "stage/Log.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace stage {
namespace {

constexpr const char* kDefaultFileName = "UserDefault.json";
constexpr const char* kBackupSuffix = ".backup";

enum class ReadResult { Read, Missing, Failed };

ReadResult readWholeFile(const std::string& path, std::string& out, int& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return error == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    std::string contents;
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = errno;
            ::close(fd);
            return ReadResult::Failed;
        }
        if (got == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    out = std::move(contents);
    return ReadResult::Read;
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

using Value = std::variant<bool, int, float, std::string>;

// A value the store could not take: its key and what it held.
struct Dropped {
    std::string key;
    std::string held;
};

// Builds the values of a store's text as the reader meets them: the top level must be an object;
// its bools, numbers and texts are kept, anything else is dropped by key.
class StoreHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, StoreHandler> {
public:
    explicit StoreHandler(const std::vector<Dropped>& tooBig) : tooBig_(tooBig) {}

    std::map<std::string, Value> values;
    std::vector<Dropped> dropped;
    bool notAnObject = false;
    const std::string& key() const { return key_; }
    bool insideObject() const { return depth_ >= 1; }

    bool Null() { return drop("null"); }
    bool Bool(bool b) { return put(Value(std::in_place_type<bool>, b)); }
    bool Int(int i) { return put(Value(std::in_place_type<int>, i)); }
    bool Uint(unsigned u) {
        return u <= static_cast<unsigned>(INT_MAX) ? Int(static_cast<int>(u))
                                                   : Double(static_cast<double>(u));
    }
    bool Int64(std::int64_t i) { return Double(static_cast<double>(i)); }
    bool Uint64(std::uint64_t u) { return Double(static_cast<double>(u)); }
    bool Double(double d) {
        // The reader's default mode may land a few units of the last place beside the written
        // text; up to half a float step above the largest float still means the largest float.
        constexpr double kLargest = static_cast<double>(FLT_MAX);
        constexpr double kHalfStep = 0x1p103;
        if (!(std::fabs(d) < kLargest + kHalfStep)) {
            char held[48];
            std::snprintf(held, sizeof held, "%g, beyond a float", d);
            return drop(held);
        }
        return put(Value(std::in_place_type<float>,
                         static_cast<float>(std::fmax(-kLargest, std::fmin(d, kLargest)))));
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return put(Value(std::in_place_type<std::string>, std::string(text, length)));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (depth_ == 1) {
            key_.assign(text, length);
        }
        return true;
    }
    bool StartObject() { return open("an object"); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open("a list"); }
    bool EndArray(rapidjson::SizeType) { return close(); }

private:
    bool open(const char* what) {
        if (depth_ == 0 && std::strcmp(what, "a list") == 0) {
            notAnObject = true;
            return false;
        }
        bool go = depth_ != 1 || drop(what);
        ++depth_;
        return go;
    }
    bool close() {
        --depth_;
        return true;
    }
    bool put(Value value) {
        if (depth_ == 0) {
            notAnObject = true;
            return false;
        }
        if (depth_ == 1 && !wasTooBig()) {
            values[key_] = std::move(value);
        }
        return true;
    }
    bool drop(const std::string& held) {
        if (depth_ == 0) {
            notAnObject = true;
            return false;
        }
        if (depth_ == 1 && !wasTooBig()) {
            values.erase(key_);
            dropped.push_back({key_, held});
        }
        return true;
    }
    bool wasTooBig() const {
        for (const Dropped& d : tooBig_) {
            if (d.key == key_) {
                return true;
            }
        }
        return false;
    }

    const std::vector<Dropped>& tooBig_;
    std::string key_;
    int depth_ = 0;
};

// Reads a store's text into values; false with reason when it is not a store at all. Numbers are
// read in the reader's default mode (its full-precision mode misreads some texts, "0e-45" among
// them). A number too big for the reader at all stops it, so that number is put aside under its
// key and the text read again without it.
bool parseStore(std::string text, std::map<std::string, Value>& values, std::vector<Dropped>& dropped,
                std::string& reason) {
    std::vector<Dropped> tooBig;
    for (;;) {
        StoreHandler handler(tooBig);
        rapidjson::Reader reader;
        rapidjson::MemoryStream stream(text.data(), text.size());
        rapidjson::ParseResult result = reader.Parse(stream, handler);
        if (result.Code() == rapidjson::kParseErrorNumberTooBig && handler.insideObject() &&
            tooBig.size() < text.size()) {
            std::size_t end = text.find_first_not_of("+-.0123456789eE", result.Offset());
            if (end == std::string::npos) {
                end = text.size();
            }
            tooBig.push_back(
                {handler.key(), text.substr(result.Offset(), end - result.Offset()) + ", beyond a float"});
            text.replace(result.Offset(), end - result.Offset(), "0");
            continue;
        }
        if (handler.notAnObject) {
            reason = "not a JSON object";
            return false;
        }
        if (result.IsError()) {
            char buffer[160];
            std::snprintf(buffer, sizeof buffer, "not valid JSON (%s at byte %zu)",
                          rapidjson::GetParseError_En(result.Code()), result.Offset());
            reason = buffer;
            return false;
        }
        if (handler.values.empty() && (!handler.dropped.empty() || !tooBig.empty())) {
            // Not one setting, only what no setting can be (a store nested in an object, say): the
            // file is not the store's own, and saving over it would lose whatever it holds.
            const Dropped& first = tooBig.empty() ? handler.dropped.front() : tooBig.front();
            reason = "not a table of settings (\"" + first.key + "\" holds " + first.held +
                     " and nothing is a setting)";
            return false;
        }
        values = std::move(handler.values);
        dropped = std::move(tooBig);
        dropped.insert(dropped.end(), handler.dropped.begin(), handler.dropped.end());
        return true;
    }
}

void logDropped(const std::string& file, const std::vector<Dropped>& dropped) {
    for (const Dropped& d : dropped) {
        STAGE_LOG_WARN(
            "settings",
            "%s: \"%s\" holds %s, which no setting can be; that value is dropped, the others are kept",
            file.c_str(), d.key.c_str(), d.held.c_str());
    }
}

} // namespace

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    return instance;
}

std::string UserDefault::getFilePath() const {
    if (!filePath_.empty()) {
        return filePath_;
    }
    return FileUtils::getInstance().getWritablePath() + kDefaultFileName;
}

std::string UserDefault::getBackupPath() const {
    return getFilePath() + kBackupSuffix;
}

void UserDefault::setFilePath(const std::string& path) {
    filePath_ = path;
    values_.clear();
    loaded_ = false;
    dirty_ = false;
    mayWrite_ = true;
    writeFailing_ = false;
    noteReported_ = false;
}

void UserDefault::ensureLoaded() {
    if (!loaded_) {
        load();
    }
}

void UserDefault::load() {
    filePath_ = getFilePath();
    loaded_ = true;
    values_.clear();
    dirty_ = false;
    mayWrite_ = true;

    std::string text;
    int error = 0;
    switch (readWholeFile(filePath_, text, error)) {
    case ReadResult::Missing:
        // A first start, or a player who removed the store to begin again: nothing to recover.
        return;
    case ReadResult::Failed:
        if (error == ENOTDIR) {
            // Nothing is damaged: the folder the store belongs in is not a folder.
            STAGE_LOG_ERROR("settings",
                            "%s: a part of its folder is a file, not a folder; the settings start empty and "
                            "cannot be saved",
                            filePath_.c_str());
            mayWrite_ = false;
            writeRefusal_ = "a part of its folder is a file, not a folder";
            return;
        }
        recover(std::strerror(error));
        return;
    case ReadResult::Read:
        break;
    }
    std::vector<Dropped> dropped;
    std::string reason;
    if (!parseStore(text, values_, dropped, reason)) {
        recover(reason);
        return;
    }
    logDropped(filePath_, dropped);
}

void UserDefault::recover(const std::string& reason) {
    std::string aside;
    int asideError = 0;
    mayWrite_ = setAside(aside, asideError);
    writeRefusal_ = "the damaged store in its place could not be moved aside";
    std::string moved = mayWrite_ ? "moved aside to " + aside
                                  : std::string("it cannot be moved aside (") + std::strerror(asideError) +
                                        ") and nothing is saved over it";

    const std::string backup = filePath_ + kBackupSuffix;
    std::string text;
    std::string backupReason;
    std::vector<Dropped> dropped;
    int error = 0;
    switch (readWholeFile(backup, text, error)) {
    case ReadResult::Missing:
        backupReason = "there is no backup";
        break;
    case ReadResult::Failed:
        backupReason = backup + " cannot be read (" + std::strerror(error) + ")";
        break;
    case ReadResult::Read:
        if (!parseStore(text, values_, dropped, backupReason)) {
            values_.clear();
            backupReason = backup + " is " + backupReason;
        }
        break;
    }
    if (!backupReason.empty()) {
        STAGE_LOG_ERROR("settings", "%s: %s; %s; %s, so the settings start empty", filePath_.c_str(),
                        reason.c_str(), moved.c_str(), backupReason.c_str());
        return;
    }
    STAGE_LOG_WARN("settings", "%s: %s; %s; the settings are recovered from its backup %s", filePath_.c_str(),
                   reason.c_str(), moved.c_str(), backup.c_str());
    logDropped(backup, dropped);
    // The store is whole again on the disk at once, not only after the next change.
    dirty_ = true;
    static_cast<void>(flush());
}

bool UserDefault::setAside(std::string& aside, int& error) const {
    std::string base = filePath_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    // Two damaged stores within one second must not overwrite each other.
    aside = base;
    for (int suffix = 1; pathExists(aside) && suffix < 1000; ++suffix) {
        aside = base + "-" + std::to_string(suffix);
    }
    if (pathExists(aside)) {
        error = EEXIST;
        return false;
    }
    if (::rename(filePath_.c_str(), aside.c_str()) != 0) {
        error = errno;
        return false;
    }
    return true;
}

const UserDefault::Value* UserDefault::find(const std::string& key) {
    ensureLoaded();
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

void UserDefault::store(const std::string& key, Value value) {
    ensureLoaded();
    auto found = values_.find(key);
    if (found != values_.end() && found->second == value) {
        return;
    }
    values_[key] = std::move(value);
    dirty_ = true;
    // flush() has logged a failure; the value stays in memory and the next flush tries again.
    static_cast<void>(flush());
}

UserDefault::Batch::Batch() {
    ++getInstance().openBatches_;
}

UserDefault::Batch::~Batch() {
    UserDefault& settings = getInstance();
    if (--settings.openBatches_ == 0) {
        // flush() has logged a failure; the values stay in memory and the next flush tries again.
        static_cast<void>(settings.flush());
    }
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const Value* value = find(key);
    const bool* stored = value ? std::get_if<bool>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

UserDefault::Kind UserDefault::getKind(const std::string& key) {
    const Value* value = find(key);
    if (!value) {
        return Kind::None;
    }
    // In the order of the variant's types.
    constexpr Kind kinds[] = {Kind::Bool, Kind::Integer, Kind::Float, Kind::Text};
    static_assert(std::variant_size_v<Value> == std::size(kinds));
    return kinds[value->index()];
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const Value* value = find(key);
    const int* stored = value ? std::get_if<int>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    const Value* value = find(key);
    if (!value) {
        return defaultValue;
    }
    if (const float* stored = std::get_if<float>(value)) {
        return *stored;
    }
    // A hand-written 50 is a JSON integer, but means the same as 50.0.
    if (const int* stored = std::get_if<int>(value)) {
        return static_cast<float>(*stored);
    }
    return defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const Value* value = find(key);
    const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    store(key, Value(std::in_place_type<bool>, value));
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    store(key, Value(std::in_place_type<int>, value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no spelling for these, and no setting of the game means them.
        STAGE_LOG_WARN("settings", "%s: %f is not a storable float, the key keeps its value", key.c_str(),
                       static_cast<double>(value));
        return;
    }
    store(key, Value(std::in_place_type<float>, value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    store(key, Value(std::in_place_type<std::string>, value));
}

bool UserDefault::hasKey(const std::string& key) {
    return find(key) != nullptr;
}

void UserDefault::reportWriteFailure(const std::string& why) {
    // A full disk or a read-only folder fails every write alike: one line says so, not one a write.
    if (!writeFailing_) {
        STAGE_LOG_ERROR("settings",
                        "%s: not saved (%s); the game goes on with the settings in memory and saves them "
                        "once writing works again",
                        filePath_.c_str(), why.c_str());
        writeFailing_ = true;
    }
}

bool UserDefault::flush() {
    if (openBatches_ > 0) {
        return true; // the batch's end writes
    }
    ensureLoaded();
    if (!dirty_) {
        return true;
    }
    if (!mayWrite_) {
        reportWriteFailure(writeRefusal_);
        return false;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    for (const auto& [key, value] : values_) {
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        if (const bool* b = std::get_if<bool>(&value)) {
            writer.Bool(*b);
        } else if (const int* i = std::get_if<int>(&value)) {
            writer.Int(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // The shortest double text of a float reads back as exactly that float, and always
            // carries a fraction or exponent, so it reads back as a float, not an integer.
            writer.Double(static_cast<double>(*f));
        } else {
            const std::string& text = std::get<std::string>(value);
            writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        }
    }
    writer.EndObject();
    std::string contents(buffer.GetString(), buffer.GetSize());
    contents += '\n';
    std::string why;
    std::string note;
    const bool written =
        FileUtils::writeFileAtomically(filePath_, contents, filePath_ + kBackupSuffix, why, note);
    if (!note.empty() && !noteReported_) {
        STAGE_LOG_WARN("settings", "%s", note.c_str());
        noteReported_ = true;
    }
    if (!written) {
        reportWriteFailure(why);
        return false;
    }
    if (writeFailing_) {
        STAGE_LOG_INFO("settings", "%s: saved again", filePath_.c_str());
        writeFailing_ = false;
    }
    dirty_ = false;
    return true;
}

} // namespace stage
