#include "stage/UserDefault.h"

#include "stage/FileUtils.h"
#include "stage/Log.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stage {
namespace {

constexpr const char* kDefaultFileName = "UserDefault.json";
constexpr const char* kStartsEmpty = "the settings start empty";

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

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The new contents reach the disk under a temporary name first; only the rename, which the file
// system performs as one step, makes them the store.
bool writeAtomically(const std::string& path, const std::string& contents) {
    std::string temporary = path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        STAGE_LOG_ERROR("settings", "%s: cannot be created (%s), the settings are not saved",
                        temporary.c_str(), std::strerror(errno));
        return false;
    }
    bool written = writeAll(fd, contents.data(), contents.size()) && ::fsync(fd) == 0;
    int writeError = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        STAGE_LOG_ERROR("settings", "%s: cannot be written (%s), the settings are not saved",
                        temporary.c_str(), std::strerror(writeError));
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        STAGE_LOG_ERROR("settings", "%s: cannot replace the store (%s), the settings are not saved",
                        path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    // Without syncing the folder a power cut may bring back the old store; the new one is in place
    // for every reader already, so this is reported but not a failure.
    std::string folder = folderOf(path);
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0 || ::fsync(folderFd) != 0) {
        STAGE_LOG_WARN("settings", "%s: the folder cannot be synced (%s)", folder.c_str(),
                       std::strerror(errno));
    }
    if (folderFd >= 0) {
        ::close(folderFd);
    }
    return true;
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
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

void UserDefault::setFilePath(const std::string& path) {
    filePath_ = path;
    values_.clear();
    loaded_ = false;
    dirty_ = false;
    mayWrite_ = true;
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
        return;
    case ReadResult::Failed:
        mayWrite_ = setAside(std::strerror(error), kStartsEmpty);
        return;
    case ReadResult::Read:
        break;
    }

    rapidjson::Document document;
    // Full precision, so that the shortest text of every float reads back as that very float.
    document.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        char reason[160];
        std::snprintf(reason, sizeof reason, "not valid JSON (%s at byte %zu)",
                      rapidjson::GetParseError_En(document.GetParseError()), document.GetErrorOffset());
        mayWrite_ = setAside(reason, kStartsEmpty);
        return;
    }
    if (!document.IsObject()) {
        mayWrite_ = setAside("not a JSON object", kStartsEmpty);
        return;
    }

    bool allRead = true;
    for (const auto& member : document.GetObject()) {
        std::string key(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& value = member.value;
        if (value.IsBool()) {
            values_[key] = value.GetBool();
        } else if (value.IsInt()) {
            values_[key] = value.GetInt();
        } else if (value.IsNumber() && std::fabs(value.GetDouble()) <= static_cast<double>(FLT_MAX)) {
            values_[key] = static_cast<float>(value.GetDouble());
        } else if (value.IsString()) {
            values_[key] = std::string(value.GetString(), value.GetStringLength());
        } else {
            allRead = false;
        }
    }
    if (!allRead) {
        // Keep what reads, keep the whole original aside, and put the readable part in its place
        // at once, so that no later write overwrites the values this version cannot read.
        if (setAside("holds values that are not a bool, a number or a text", "the other values are kept")) {
            dirty_ = true;
            static_cast<void>(flush());
        } else {
            mayWrite_ = false;
        }
    }
}

bool UserDefault::setAside(const char* reason, const char* outcome) {
    std::string aside = filePath_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    // Two damaged stores within one second must not overwrite each other.
    std::string candidate = aside;
    for (int suffix = 1; pathExists(candidate) && suffix < 1000; ++suffix) {
        candidate = aside + "-" + std::to_string(suffix);
    }
    int error = EEXIST;
    if (!pathExists(candidate)) {
        if (::rename(filePath_.c_str(), candidate.c_str()) == 0) {
            STAGE_LOG_WARN("settings", "%s: %s; moved aside to %s, %s", filePath_.c_str(), reason,
                           candidate.c_str(), outcome);
            return true;
        }
        error = errno;
    }
    STAGE_LOG_ERROR("settings", "%s: %s, and it cannot be moved aside (%s); %s, and nothing is saved over it",
                    filePath_.c_str(), reason, std::strerror(error), outcome);
    return false;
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

bool UserDefault::flush() {
    if (openBatches_ > 0) {
        return true; // the batch's end writes
    }
    ensureLoaded();
    if (!dirty_) {
        return true;
    }
    if (!mayWrite_) {
        STAGE_LOG_ERROR("settings", "%s: not saved, the damaged store in its place could not be moved aside",
                        filePath_.c_str());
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
    if (!writeAtomically(filePath_, contents)) {
        return false;
    }
    dirty_ = false;
    return true;
}

} // namespace stage
