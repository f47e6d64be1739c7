#pragma once
// The persistent key-value store of user settings: typed values under text keys, kept in one file
// in the user-data folder. Every flush writes a temporary file, syncs it and renames it over the
// store, so a process killed mid-write leaves the old or the new store, never a damaged one.
// A store file that cannot be read is moved aside (its name gets ".damaged-<time>"), reported in one
// log line, and the store starts empty.

#include <map>
#include <string>

namespace stage {

/// The process-wide settings store.
class UserDefault {
public:
    static UserDefault& getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    /// True when the key holds a value.
    [[nodiscard]] bool hasKey(const std::string& key);
    /// Writes the store to disk now; false (and one log line) when it could not be written.
    [[nodiscard]] bool flush();

    /// The store's file (FileUtils' writable folder + "UserDefault.json" unless set).
    std::string getFilePath() const;
    /// Uses another file from now on (tests, the host's user-data option); forgets what is loaded.
    void setFilePath(const std::string& path);

private:
    UserDefault() = default;
    void load();
    std::map<std::string, std::string> values_; // key -> typed value, encoded in the file format
    std::string filePath_;
    bool loaded_ = false;
};

} // namespace stage
