#pragma once
// The persistent key-value store of user settings: typed values under text keys, kept in one file
// in the user-data folder. Every flush writes a temporary file, syncs it and renames it over the
// store, so a process killed mid-write leaves the old or the new store, never a damaged one; the
// store being replaced is kept as the backup (the store's name + ".backup").
// A store file that cannot be read is moved aside (its name gets ".damaged-<time>") and the values
// come from the backup (or, without a usable one, the store starts empty), said in one log line. A
// single value the store cannot hold (a number beyond a float, a null, a list) is dropped with one
// log line naming it; the others load. A write that fails (a full disk, a read-only folder) leaves
// the file as it was and is reported once until a write works again; the values stay in memory.
//
// Every setter that changes a value flushes at once: the game writes settings a few times per
// player action, and a value that only lived in memory would be lost with the process. A value of
// another type than the getter's reads as the default, except that an integer reads as a float.

#include <map>
#include <string>
#include <variant>

namespace stage {

/// The process-wide settings store.
class UserDefault {
public:
    static UserDefault& getInstance();

    /// The bool under key; defaultValue when absent or of another type.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    /// The integer under key; defaultValue when absent or of another type.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    /// The float (or integer) under key; defaultValue when absent or of another type.
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    /// The text under key; defaultValue when absent or of another type.
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    /// Stores value under key (replacing any type) and flushes when it changed.
    void setBoolForKey(const std::string& key, bool value);
    /// Stores value under key (replacing any type) and flushes when it changed.
    void setIntegerForKey(const std::string& key, int value);
    /// Stores value under key and flushes when it changed; a NaN or infinity is refused (log line).
    void setFloatForKey(const std::string& key, float value);
    /// Stores value under key (replacing any type) and flushes when it changed.
    void setStringForKey(const std::string& key, const std::string& value);

    /// True when the key holds a value.
    [[nodiscard]] bool hasKey(const std::string& key);
    /// The kinds of value a key can hold.
    enum class Kind { None, Bool, Integer, Float, Text };
    /// What key holds: None when it is absent.
    [[nodiscard]] Kind getKind(const std::string& key);
    /// Writes the store to disk now (nothing to do when the disk holds every value); false when it
    /// could not be written (one log line for a run of failures).
    [[nodiscard]] bool flush();

    /// While one is open the setters and flush() keep the values in memory only; the last one
    /// closed flushes once. For a run of writes that belong together, such as a new profile's few
    /// hundred values.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    /// The store's file (FileUtils' writable folder + "UserDefault.json" unless set).
    std::string getFilePath() const;
    /// Where the store kept before the last write is (the store's file + ".backup").
    std::string getBackupPath() const;
    /// Uses another file from now on (tests, the host's user-data option); forgets what is loaded.
    /// An empty path returns to the default file.
    void setFilePath(const std::string& path);

private:
    using Value = std::variant<bool, int, float, std::string>;

    UserDefault() = default;
    void ensureLoaded();
    void load();
    // Takes the values of the backup after the store was found damaged for reason; one log line.
    void recover(const std::string& reason);
    // Moves the damaged store to a new name, returned in aside; false (error set) when it cannot.
    bool setAside(std::string& aside, int& error) const;
    void store(const std::string& key, Value value);
    const Value* find(const std::string& key);
    void reportWriteFailure(const std::string& why);

    std::map<std::string, Value> values_;
    std::string filePath_; // fixed at the first load unless set
    bool loaded_ = false;
    bool dirty_ = false;            // memory holds values the disk does not
    bool mayWrite_ = true;          // false while a damaged store that could not be moved aside is in place
    const char* writeRefusal_ = ""; // why, while mayWrite_ is false
    bool writeFailing_ = false;     // the last write failed and was reported
    bool noteReported_ = false;     // a backup or folder sync problem was reported
    int openBatches_ = 0;
};

} // namespace stage
