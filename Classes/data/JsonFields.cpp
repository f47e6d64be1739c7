/*
 * Parses JSON text into a document and reads typed members from it with defaults in place of
 * errors. The typed getters go through member, which yields null for an absent name, and most pass
 * a wrong type to report, which counts it and logs only the first. Returned value pointers refer
 * into the caller's document, so they last no longer than its contents.
 */
#include "data/JsonFields.h"

#include "stage/FileUtils.h"
#include "stage/Log.h"

#include <cmath>
#include <limits>
#include <rapidjson/error/en.h>

bool parseJsonText(const std::string& file, const std::string& text, rapidjson::Document& document) {
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError()) {
        STAGE_LOG_WARN("data", "%s: not valid JSON at byte %zu: %s", file.c_str(), document.GetErrorOffset(),
                       rapidjson::GetParseError_En(document.GetParseError()));
        return false;
    }
    // Valid JSON such as a bare list is refused here, since the callers look up members by name.
    if (!document.IsObject()) {
        STAGE_LOG_WARN("data", "%s: the top level is not an object", file.c_str());
        return false;
    }
    return true;
}

bool readJsonFile(const std::string& path, rapidjson::Document& document) {
    std::string text;
    // The order matters: text is parsed only after a successful read, and each step logs its own
    // failure.
    return stage::FileUtils::getInstance().readFile(path, text) && parseJsonText(path, text, document);
}

const rapidjson::Value& JsonFields::orEmpty(const rapidjson::Value* object) {
    // Static so that the returned reference stays valid; it is shared by all callers and const.
    static const rapidjson::Value kEmpty(rapidjson::kObjectType);
    return object ? *object : kEmpty;
}

const rapidjson::Value* JsonFields::member(const rapidjson::Value& object, const char* name) const {
    // FindMember requires an object, so another kind of value is treated as having no members.
    if (!object.IsObject()) {
        return nullptr;
    }
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

void JsonFields::report(const char* name, const char* what) {
    // The count rises on each problem although only the first is logged, so problemCount still
    // gives the total.
    if (problems_++ == 0) {
        STAGE_LOG_WARN("data", "%s: member \"%s\" %s; it reads as its default", file_.c_str(), name, what);
    }
}

int JsonFields::getInt(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    if (!value) {
        return 0;
    }
    // Stricter than getTruncatedInt: 3.0 is a double to the parser and is reported, as is
    // 3000000000, which exceeds 32 bits.
    if (!value->IsInt()) {
        report(name, "is not a 32-bit integer");
        return 0;
    }
    return value->GetInt();
}

int JsonFields::getTruncatedInt(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    if (!value) {
        return 0;
    }
    if (!value->IsNumber()) {
        report(name, "is not a number");
        return 0;
    }
    // Truncation drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    const double number = std::trunc(value->GetDouble());
    if (std::isnan(number)) {
        return 0;
    }
    // The limits are tested before the cast because converting an out-of-range double to int is
    // undefined; 1e12 gives 2147483647.
    if (number >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (number <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(number);
}

float JsonFields::getFloat(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    if (!value) {
        return 0.0f;
    }
    if (!value->IsNumber()) {
        report(name, "is not a number");
        return 0.0f;
    }
    return static_cast<float>(value->GetDouble());
}

bool JsonFields::getBool(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    // A wrong type is not reported here: 1 or the text "true" simply reads as false.
    return value && value->IsTrue();
}

std::string JsonFields::getString(const rapidjson::Value& object, const char* name,
                                  const std::string& fallback) {
    const rapidjson::Value* value = member(object, name);
    if (!value) {
        report(name, "is missing");
        return fallback;
    }
    if (!value->IsString()) {
        report(name, "is not text");
        return fallback;
    }
    // Built with the explicit length so that text containing a NUL character is not cut short.
    return std::string(value->GetString(), value->GetStringLength());
}

const rapidjson::Value* JsonFields::getArray(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    // An absent list skips this test and returns null unreported; an empty list comes back as a
    // non-null pointer.
    if (value && !value->IsArray()) {
        report(name, "is not a list");
        return nullptr;
    }
    return value;
}

const rapidjson::Value* JsonFields::getObject(const rapidjson::Value& object, const char* name,
                                              bool required) {
    const rapidjson::Value* value = member(object, name);
    if (!value && required) {
        report(name, "is missing");
    }
    // A member written as null is present but not an object, so it is reported even when not
    // required.
    if (value && !value->IsObject()) {
        report(name, "is not an object");
        return nullptr;
    }
    return value;
}

bool JsonFields::isEntryObject(const rapidjson::Value& value, const char* arrayName) {
    if (!value.IsObject()) {
        // Reported under the list's name, because an entry has none of its own; readList then
        // skips that entry and goes on.
        report(arrayName, "has an entry that is not an object (skipped)");
        return false;
    }
    return true;
}
