#pragma once
// Reading the members of the game's JSON files. The files are forgiving by design: a missing number
// reads as 0 and a missing list as empty. What is malformed (a member of the wrong type, a missing
// text) is read as the default too, and the first such problem of a file is logged once.

#include <rapidjson/document.h>
#include <string>
#include <vector>

/// Parses a whole JSON text. False, with one log line naming file, when text is not JSON.
[[nodiscard]] bool parseJsonText(const std::string& file, const std::string& text,
                                 rapidjson::Document& document);

/// Reads and parses the file at path. False, with one log line naming it, when it cannot be read or
/// is not a JSON object.
[[nodiscard]] bool readJsonFile(const std::string& path, rapidjson::Document& document);

/// Typed member access for one file's objects, reporting its first malformed member.
class JsonFields {
public:
    /// file names the file in the log line.
    explicit JsonFields(std::string file) : file_(std::move(file)) {}

    /// A 32-bit integer member; absent: 0; any other value: 0, reported.
    int getInt(const rapidjson::Value& object, const char* name);
    /// Any number, truncated toward zero and held to the int range; absent: 0.
    int getTruncatedInt(const rapidjson::Value& object, const char* name);
    /// Any number as float; absent: 0.
    float getFloat(const rapidjson::Value& object, const char* name);
    /// True only for the literal true.
    bool getBool(const rapidjson::Value& object, const char* name);
    /// A text member; absent or not text: fallback, reported.
    std::string getString(const rapidjson::Value& object, const char* name, const std::string& fallback = "");
    /// The array member, or null when absent (silently) or not an array (reported).
    const rapidjson::Value* getArray(const rapidjson::Value& object, const char* name);
    /// The object member, or null when absent (reported only when required) or not an object (reported).
    const rapidjson::Value* getObject(const rapidjson::Value& object, const char* name,
                                      bool required = false);
    /// True when value is an object; otherwise reports an array entry that is not one.
    bool isEntryObject(const rapidjson::Value& value, const char* arrayName);

    /// readEntry applied to every object of the array member name, in order (absent or not an array:
    /// none; entries that are not objects are skipped, reported).
    template <typename Entry, typename ReadEntry>
    std::vector<Entry> readList(const rapidjson::Value& object, const char* name, ReadEntry readEntry) {
        std::vector<Entry> list;
        if (const rapidjson::Value* array = getArray(object, name)) {
            for (const rapidjson::Value& entry : array->GetArray()) {
                if (isEntryObject(entry, name)) {
                    list.push_back(readEntry(entry));
                }
            }
        }
        return list;
    }

    /// *object, or an empty object when object is null, so that an absent member reads as defaults.
    static const rapidjson::Value& orEmpty(const rapidjson::Value* object);

    /// Number of malformed members met so far.
    int problemCount() const { return problems_; }

private:
    const rapidjson::Value* member(const rapidjson::Value& object, const char* name) const;
    void report(const char* name, const char* what);
    std::string file_;
    int problems_ = 0;
};
