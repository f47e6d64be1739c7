/*
 * Turns a level's JSON file into a checked LevelData and swaps it into the shared instance. Both
 * InitLveleData and isLevelPlayable go through readFile, which fills a separate object and has
 * whyUnplayable judge it, so a refused file never disturbs the level in use. The playable_ map
 * remembers verdicts per level number and outlives each load.
 */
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

namespace {

std::string levelPath(int level) {
    // 64 bytes hold any int: 12 characters of prefix, at most 11 for the number, 5 of suffix and
    // the terminator make 29.
    char path[64];
    std::snprintf(path, sizeof path, "Level/Level_%d.json", level);
    return path;
}

} // namespace

bool LevelData::InitLveleData(int level) {
    const bool loaded = loadFile(levelPath(level));
    // Failures are recorded too, and a verdict remembered earlier by isLevelPlayable is
    // overwritten, so the newest read of the file counts.
    playable_[level] = loaded;
    return loaded;
}

bool LevelData::isLevelPlayable(int level) {
    auto known = playable_.find(level);
    if (known == playable_.end()) {
        // Only the verdict is kept; the parsed level is thrown away, so playing it later needs
        // InitLveleData.
        known = playable_.emplace(level, readFile(levelPath(level)).has_value()).first;
    }
    return known->second;
}

bool LevelData::loadFile(const std::string& path) {
    std::optional<LevelData> read = readFile(path);
    if (!read) {
        return false;
    }
    // What the instance remembers of other levels is not the file's to replace.
    read->playable_ = std::move(playable_);
    *this = std::move(*read);
    return true;
}

// Checks run in order and the first failure is the one reported. hasBallNumber comes from the
// caller because an absent number reads as 0, which would look the same as a written 0.
std::string LevelData::whyUnplayable(bool hasBallNumber) const {
    if (!hasBallNumber) {
        return "has no \"BallNumber\": the level would have no shots";
    }
    if (ballNumber_ <= 0) {
        return "\"BallNumber\" is " + std::to_string(ballNumber_) + ": a level needs at least one shot";
    }
    if (objChances_.empty()) {
        return "\"ObjChance\" names no bubble: the launcher would have no colour to load";
    }
    if (goalType_ < 0 || goalType_ > 2) {
        return "\"LevelType\" has \"Type\" " + std::to_string(goalType_) +
               ", a goal the game does not know (0 tiles, 1 bubbles, 2 gems)";
    }
    return {};
}

std::optional<LevelData> LevelData::readFile(const std::string& path) {
    rapidjson::Document document;
    if (!readJsonFile(path, document)) {
        return std::nullopt;
    }
    LevelData level;
    JsonFields fields(path);
    level.objChances_ = fields.readList<ObjChance>(document, "ObjChance", [&](const rapidjson::Value& entry) {
        ObjChance chance;
        chance.Key = fields.getString(entry, "Key");
        chance.P = fields.getInt(entry, "P");
        return chance;
    });
    level.bubbles_ = fields.readList<LEVELDATA>(document, "bubble", [&](const rapidjson::Value& entry) {
        LEVELDATA cell;
        // Passing the member's own default as fallback keeps "N" when the text is missing; F below
        // works the same way.
        cell.key = fields.getString(entry, "key", cell.key);
        cell.x = fields.getInt(entry, "x");
        cell.y = fields.getInt(entry, "y");
        cell.T = fields.getInt(entry, "T");
        cell.I = fields.getInt(entry, "I");
        cell.C = fields.getInt(entry, "C");
        cell.F = fields.getString(entry, "F", cell.F);
        return cell;
    });
    level.subs_ = fields.readList<UPATA>(document, "sub", [&](const rapidjson::Value& entry) {
        return UPATA{fields.getString(entry, "key"), fields.getInt(entry, "x"), fields.getInt(entry, "y"),
                     fields.getInt(entry, "T")};
    });
    level.tiles_ = fields.readList<DOWNDATA>(document, "tile", [&](const rapidjson::Value& entry) {
        return DOWNDATA{fields.getString(entry, "key"), fields.getInt(entry, "x"), fields.getInt(entry, "y"),
                        fields.getInt(entry, "T")};
    });
    const rapidjson::Value& star = JsonFields::orEmpty(fields.getObject(document, "Star"));
    level.star1_ = fields.getInt(star, "star1");
    level.star2_ = fields.getInt(star, "star2");
    level.star3_ = fields.getInt(star, "star3");
    // For example 100, 200, 0 fails at 200 < 0 and is logged, but the values are kept as read.
    if (!(0 < level.star1_ && level.star1_ < level.star2_ && level.star2_ < level.star3_)) {
        // The level still plays; the stars whose thresholds are missing or 0 cannot be earned.
        STAGE_LOG_WARN("data",
                       "%s: star thresholds %d, %d, %d do not rise from above 0; a missing or 0 one is a "
                       "star no score earns",
                       path.c_str(), level.star1_, level.star2_, level.star3_);
    }
    // An absent goal object is reported but not refused by itself: Type then reads as 0, which
    // whyUnplayable accepts as the tiles goal.
    const rapidjson::Value* goal = fields.getObject(document, "LevelType", true);
    level.goalType_ = fields.getInt(JsonFields::orEmpty(goal), "Type");
    level.goalNumber_ = fields.getInt(JsonFields::orEmpty(goal), "Number");
    level.goalKey_ = goal ? fields.getString(*goal, "Key") : std::string();
    level.ballNumber_ = fields.getInt(document, "BallNumber");
    // Runs last, since it judges the candidates, goal type and shot count read above.
    const std::string why = level.whyUnplayable(document.HasMember("BallNumber"));
    if (!why.empty()) {
        STAGE_LOG_WARN("data", "%s: %s; the level is refused", path.c_str(), why.c_str());
        return std::nullopt;
    }
    return level;
}
