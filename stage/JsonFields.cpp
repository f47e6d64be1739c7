/*
 * Turns the members of a JSON object into typed values, with one shared error text serving as both
 * message and stop flag. The typed readers go through member(), which notes the key in asked_ and
 * returns null once an error stands, so later reads leave their outputs alone.
 * rejectUnknownMembers() checks the object against asked_ and therefore has to come after the
 * reads. The value and the error text are held by reference and must outlive the reader.
 */
#include "stage/JsonFields.h"

#include <algorithm>
#include <rapidjson/error/en.h>

namespace stage {
namespace {

// IsInt() refuses 255.0 as well as texts, and the range test comes before the cast, which would
// otherwise wrap 256 to 0.
bool readChannel(const rapidjson::Value& v, std::uint8_t& out) {
    if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255) {
        return false;
    }
    out = static_cast<std::uint8_t>(v.GetInt());
    return true;
}

} // namespace

JsonFields::JsonFields(const rapidjson::Value& value, std::string where, std::string& error)
    : value_(value), where_(std::move(where)), error_(error) {
    if (!value_.IsObject()) {
        fail("must be a JSON object");
    }
}

void JsonFields::fail(const std::string& what) {
    // Later problems are often consequences of the first, which is kept. With where_ "bone" the
    // text becomes "bone: ...".
    if (error_.empty()) {
        error_ = where_.empty() ? what : where_ + ": " + what;
    }
}

// Does not note the key in asked_: a member only tested here still counts as unknown.
bool JsonFields::has(const char* key) const {
    return value_.IsObject() && value_.HasMember(key);
}

const rapidjson::Value* JsonFields::member(const char* key) {
    asked_.emplace_back(key);
    if (!ok() || !value_.IsObject()) {
        return nullptr;
    }
    auto it = value_.FindMember(key);
    return it == value_.MemberEnd() ? nullptr : &it->value;
}

void JsonFields::wrongType(const char* key, const char* expected) {
    fail(std::string("\"") + key + "\" must be " + expected);
}

void JsonFields::optional(const char* key, float& out) {
    if (const rapidjson::Value* v = member(key)) {
        if (!v->IsNumber()) {
            wrongType(key, "a number");
            return;
        }
        out = static_cast<float>(v->GetDouble());
    }
}

void JsonFields::optional(const char* key, int& out) {
    if (const rapidjson::Value* v = member(key)) {
        // 3.0 is refused too, as is a whole number outside the range of int.
        if (!v->IsInt()) {
            wrongType(key, "a whole number");
            return;
        }
        out = v->GetInt();
    }
}

void JsonFields::optional(const char* key, bool& out) {
    if (const rapidjson::Value* v = member(key)) {
        if (!v->IsBool()) {
            wrongType(key, "true or false");
            return;
        }
        out = v->GetBool();
    }
}

void JsonFields::optional(const char* key, std::string& out) {
    if (const rapidjson::Value* v = member(key)) {
        if (!v->IsString()) {
            wrongType(key, "a text");
            return;
        }
        out.assign(v->GetString(), v->GetStringLength());
    }
}

void JsonFields::optional(const char* key, Vec2& out) {
    if (const rapidjson::Value* v = member(key)) {
        if (!v->IsArray() || v->Size() != 2 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber()) {
            wrongType(key, "[x, y]");
            return;
        }
        out = {static_cast<float>((*v)[0].GetDouble()), static_cast<float>((*v)[1].GetDouble())};
    }
}

void JsonFields::optional(const char* key, Color3B& out) {
    if (const rapidjson::Value* v = member(key)) {
        // Channels go into a local first: [10, 20, 300] fails on the third, and out keeps its old
        // colour rather than a mix.
        Color3B c;
        if (!v->IsArray() || v->Size() != 3 || !readChannel((*v)[0], c.r) || !readChannel((*v)[1], c.g) ||
            !readChannel((*v)[2], c.b)) {
            wrongType(key, "[r, g, b] with values 0..255");
            return;
        }
        out = c;
    }
}

void JsonFields::optional(const char* key, Color4B& out) {
    if (const rapidjson::Value* v = member(key)) {
        Color4B c;
        // The order matters: type and size are settled before an element is indexed. With three
        // entries the fourth is not touched and c.a keeps its default.
        bool good = v->IsArray() && (v->Size() == 3 || v->Size() == 4) && readChannel((*v)[0], c.r) &&
                    readChannel((*v)[1], c.g) && readChannel((*v)[2], c.b) &&
                    (v->Size() == 3 || readChannel((*v)[3], c.a));
        if (!good) {
            wrongType(key, "[r, g, b] or [r, g, b, a] with values 0..255");
            return;
        }
        out = c;
    }
}

const rapidjson::Value* JsonFields::array(const char* key) {
    // Null can mean absent, wrong type or an earlier error; ok() tells the caller whether it was a
    // problem.
    const rapidjson::Value* v = member(key);
    if (v && !v->IsArray()) {
        wrongType(key, "a list");
        return nullptr;
    }
    return v;
}

const rapidjson::Value* JsonFields::object(const char* key) {
    const rapidjson::Value* v = member(key);
    if (v && !v->IsObject()) {
        wrongType(key, "a JSON object");
        return nullptr;
    }
    return v;
}

void JsonFields::rejectUnknownMembers() {
    // After an error there is nothing to add, since fail() would keep the first text anyway.
    if (!ok() || !value_.IsObject()) {
        return;
    }
    for (auto it = value_.MemberBegin(); it != value_.MemberEnd(); ++it) {
        std::string name(it->name.GetString(), it->name.GetStringLength());
        if (std::find(asked_.begin(), asked_.end(), name) == asked_.end()) {
            fail("unknown field \"" + name + "\"");
            return;
        }
    }
}

// Reading both members also marks them as asked for. The ok() tests let a missing member be
// reported as missing, not as a mismatch with the empty text or 0 it left behind. Version 3 where
// 2 is known gives "version" 3 is not known (2 is).
void JsonFields::requireFileHeader(const char* format, int version) {
    std::string foundFormat;
    int foundVersion = 0;
    required("format", foundFormat);
    required("version", foundVersion);
    if (ok() && foundFormat != format) {
        fail("\"format\" must be " + quoted(format));
    }
    if (ok() && foundVersion != version) {
        fail("\"version\" " + std::to_string(foundVersion) + " is not known (" + std::to_string(version) +
             " is)");
    }
}

bool parseJsonText(const std::string& text, rapidjson::Document& out, std::string& error) {
    out.Parse(text.c_str(), text.size());
    if (out.HasParseError()) {
        // Unlike fail(), this overwrites whatever error held; on success error is left as it was.
        error = "not valid JSON at offset " + std::to_string(out.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(out.GetParseError());
        return false;
    }
    return true;
}

} // namespace stage
