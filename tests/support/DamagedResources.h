#pragma once
// Damage done to a resource on purpose, for the tests of what the game does without one piece of
// it: the text of a layout or an animation file with one named part taken out.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>

namespace board_test {

namespace detail {

// Removes every object named name from the arrays under value (at any depth); true when one went.
inline bool removeNamed(rapidjson::Value& value, const char* member, const std::string& name) {
    bool removed = false;
    if (value.IsArray()) {
        for (rapidjson::Value::ValueIterator it = value.Begin(); it != value.End();) {
            if (it->IsObject() && it->HasMember(member) && (*it)[member].IsString() &&
                name == (*it)[member].GetString()) {
                it = value.Erase(it);
                removed = true;
            } else {
                removed = removeNamed(*it, member, name) || removed;
                ++it;
            }
        }
    } else if (value.IsObject()) {
        for (auto& field : value.GetObject()) {
            removed = removeNamed(field.value, member, name) || removed;
        }
    }
    return removed;
}

} // namespace detail

/// text (a JSON layout or animation file) without the objects whose member is name, at any depth
/// (a widget takes its children with it); "" when the text is not JSON or nothing had that name.
inline std::string withoutNamed(const std::string& text, const std::string& name,
                                const char* member = "name") {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !detail::removeNamed(document, member, name)) {
        return {};
    }
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    document.Accept(writer);
    return out.GetString();
}

} // namespace board_test
