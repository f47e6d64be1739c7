#include "data/LevelData.h"

#include "data/JsonFields.h"
#include "stage/FileUtils.h"

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<LevelData>& instance() {
    static std::unique_ptr<LevelData> level;
    return level;
}

// Calls readEntry for every object of the array member name (absent or not an array: none).
template <typename Entry, typename ReadEntry>
std::vector<Entry> readList(JsonFields& fields, const rapidjson::Value& root, const char* name,
                            ReadEntry readEntry) {
    std::vector<Entry> list;
    if (const rapidjson::Value* array = fields.getArray(root, name)) {
        for (const rapidjson::Value& entry : array->GetArray()) {
            if (fields.isEntryObject(entry, name)) {
                list.push_back(readEntry(entry));
            }
        }
    }
    return list;
}

} // namespace

LevelData* LevelData::getInstance() {
    if (!instance()) {
        instance().reset(new LevelData());
    }
    return instance().get();
}

void LevelData::destroyInstance() {
    instance().reset();
}

bool LevelData::InitLveleData(int level) {
    char path[64];
    std::snprintf(path, sizeof path, "Level/Level_%d.json", level);
    return loadFile(path);
}

bool LevelData::loadFile(const std::string& path) {
    std::string text;
    if (!stage::FileUtils::getInstance().readFile(path, text)) {
        return false;
    }
    rapidjson::Document document;
    if (!parseJsonText(path, text, document)) {
        return false;
    }
    JsonFields fields(path);
    objChances_ = readList<ObjChance>(fields, document, "ObjChance", [&](const rapidjson::Value& entry) {
        ObjChance chance;
        chance.Key = fields.getString(entry, "Key");
        chance.P = fields.getInt(entry, "P");
        return chance;
    });
    bubbles_ = readList<LEVELDATA>(fields, document, "bubble", [&](const rapidjson::Value& entry) {
        LEVELDATA cell;
        cell.key = fields.getString(entry, "key", cell.key);
        cell.x = fields.getInt(entry, "x");
        cell.y = fields.getInt(entry, "y");
        cell.T = fields.getInt(entry, "T");
        cell.I = fields.getInt(entry, "I");
        cell.C = fields.getInt(entry, "C");
        cell.F = fields.getString(entry, "F", cell.F);
        return cell;
    });
    subs_ = readList<UPATA>(fields, document, "sub", [&](const rapidjson::Value& entry) {
        return UPATA{fields.getString(entry, "key"), fields.getInt(entry, "x"), fields.getInt(entry, "y"),
                     fields.getInt(entry, "T")};
    });
    tiles_ = readList<DOWNDATA>(fields, document, "tile", [&](const rapidjson::Value& entry) {
        return DOWNDATA{fields.getString(entry, "key"), fields.getInt(entry, "x"), fields.getInt(entry, "y"),
                        fields.getInt(entry, "T")};
    });
    static const rapidjson::Value kNoObject(rapidjson::kObjectType);
    const rapidjson::Value* star = fields.getObject(document, "Star");
    star1_ = fields.getInt(star ? *star : kNoObject, "star1");
    star2_ = fields.getInt(star ? *star : kNoObject, "star2");
    star3_ = fields.getInt(star ? *star : kNoObject, "star3");
    const rapidjson::Value* goal = fields.getObject(document, "LevelType", true);
    goalType_ = fields.getInt(goal ? *goal : kNoObject, "Type");
    goalNumber_ = fields.getInt(goal ? *goal : kNoObject, "Number");
    goalKey_ = goal ? fields.getString(*goal, "Key") : std::string();
    ballNumber_ = fields.getInt(document, "BallNumber");
    return true;
}
