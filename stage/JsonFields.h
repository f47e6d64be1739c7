#pragma once
// Typed access to the members of one JSON object, for the framework's file readers. The first
// problem is kept together with where it was (`armature "hong", bone "body": ...`), and members
// that no reader asked for are reported, so that a misspelt key is never silently ignored.

#include "stage/Color.h"
#include "stage/Geometry.h"

#include <optional>
#include <rapidjson/document.h>
#include <string>
#include <vector>

namespace stage {

/// Reads the members of one JSON object; problems go to a shared error text.
class JsonFields {
public:
    /// Reads value, named where in messages; the first problem of any reader sharing error is kept.
    JsonFields(const rapidjson::Value& value, std::string where, std::string& error);

    /// True while no problem was found, here or by another reader sharing the error text.
    bool ok() const { return error_.empty(); }
    const std::string& where() const { return where_; }
    /// Names the object anew in later messages (once its own name has been read, say).
    void setWhere(std::string where) { where_ = std::move(where); }
    /// Records a problem of this object, unless one was recorded already.
    void fail(const std::string& what);

    // Absent members leave out unchanged; a member of the wrong type or range is a problem.
    void optional(const char* key, float& out);
    void optional(const char* key, int& out);
    void optional(const char* key, bool& out);
    void optional(const char* key, std::string& out);
    /// [x, y]
    void optional(const char* key, Vec2& out);
    /// [r, g, b], each 0..255
    void optional(const char* key, Color3B& out);
    /// [r, g, b] or [r, g, b, a], each 0..255 (a is 255 when left out)
    void optional(const char* key, Color4B& out);

    /// Sets out when the member is present (and of the right type); leaves it alone otherwise.
    template <class T> void optional(const char* key, std::optional<T>& out) {
        bool present = has(key);
        T value{};
        optional(key, value);
        if (present && ok()) {
            out = value;
        }
    }

    /// As optional(), and a problem when the member is absent.
    template <class T> void required(const char* key, T& out) {
        if (!has(key)) {
            fail(std::string("\"") + key + "\" is missing");
            return;
        }
        optional(key, out);
    }

    /// True when the member is present.
    bool has(const char* key) const;
    /// The array member, or null when absent (a member that is not an array is a problem).
    const rapidjson::Value* array(const char* key);
    /// The object member, or null when absent (a member that is not an object is a problem).
    const rapidjson::Value* object(const char* key);

    /// Reports the first member that none of the calls above asked for.
    void rejectUnknownMembers();

    /// Reads the "format" and "version" members every file of ours opens with: a problem unless
    /// format is the one given and version the one this reader knows.
    void requireFileHeader(const char* format, int version);

    /// text in double quotes, as names stand in messages.
    static std::string quoted(const std::string& text) { return "\"" + text + "\""; }

private:
    const rapidjson::Value* member(const char* key);
    void wrongType(const char* key, const char* expected);

    const rapidjson::Value& value_;
    std::string where_;
    std::string& error_;
    std::vector<std::string> asked_;
};

/// Parses text as one JSON document; false with a message naming the offset when it is not JSON.
[[nodiscard]] bool parseJsonText(const std::string& text, rapidjson::Document& out, std::string& error);

} // namespace stage
