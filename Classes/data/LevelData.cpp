#include "data/LevelData.h"

#include "data/JsonFields.h"
#include "data/ProcessWide.h"
#include "stage/Log.h"

#include <cstdio>

LevelData* LevelData::getInstance() {
    return ProcessWide<LevelData>::get([] { return new LevelData(); });
}

void LevelData::destroyInstance() {
    ProcessWide<LevelData>::reset();
}

bool LevelData::InitLveleData(int level) {
    char path[64];
    std::snprintf(path, sizeof path, "Level/Level_%d.json", level);
    return loadFile(path);
}

bool LevelData::loadFile(const std::string& path) {
    rapidjson::Document document;
    if (!readJsonFile(path, document)) {
        return false;
    }
    JsonFields fields(path);
    objChances_ = fields.readList<ObjChance>(document, "ObjChance", [&](const rapidjson::Value& entry) {
        ObjChance chance;
        chance.Key = fields.getString(entry, "Key");
        chance.P = fields.getInt(entry, "P");
        return chance;
    });
    bubbles_ = fields.readList<LEVELDATA>(document, "bubble", [&](const rapidjson::Value& entry) {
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
    subs_ = fields.readList<UPATA>(document, "sub", [&](const rapidjson::Value& entry) {
        return UPATA{fields.getString(entry, "key"), fields.getInt(entry, "x"), fields.getInt(entry, "y"),
                     fields.getInt(entry, "T")};
    });
    tiles_ = fields.readList<DOWNDATA>(document, "tile", [&](const rapidjson::Value& entry) {
        return DOWNDATA{fields.getString(entry, "key"), fields.getInt(entry, "x"), fields.getInt(entry, "y"),
                        fields.getInt(entry, "T")};
    });
    const rapidjson::Value& star = JsonFields::orEmpty(fields.getObject(document, "Star"));
    star1_ = fields.getInt(star, "star1");
    star2_ = fields.getInt(star, "star2");
    star3_ = fields.getInt(star, "star3");
    if (!(0 < star1_ && star1_ < star2_ && star2_ < star3_)) {
        // The level still plays; the stars whose thresholds are missing or 0 cannot be earned.
        STAGE_LOG_WARN("data",
                       "%s: star thresholds %d, %d, %d do not rise from above 0; a missing or 0 one is a "
                       "star no score earns",
                       path.c_str(), star1_, star2_, star3_);
    }
    const rapidjson::Value* goal = fields.getObject(document, "LevelType", true);
    goalType_ = fields.getInt(JsonFields::orEmpty(goal), "Type");
    goalNumber_ = fields.getInt(JsonFields::orEmpty(goal), "Number");
    goalKey_ = goal ? fields.getString(*goal, "Key") : std::string();
    ballNumber_ = fields.getInt(document, "BallNumber");
    return true;
}
