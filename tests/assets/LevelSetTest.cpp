// The shipped level set as the build assembles it: every level can be played to its goal on the
// board it describes, and every element is explained by a guide the first time a level shows it.

#include "ResourceFolder.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace asset_check {
namespace {

using Cell = std::pair<int, int>;

// Rows run from 0 to 199. Even rows have eleven columns and odd rows ten, because row & 1 takes
// one off: (4, 10) is on the board, (3, 10) is not.
bool onBoard(int row, int col) {
    return row >= 0 && row < 200 && col >= 0 && col < 11 - (row & 1);
}

// The six cells around a cell, in the board's neighbour order, on the board only.
std::vector<Cell> around(int row, int col) {
    // Odd rows sit half a cell to the right, so their second neighbour above and below is one
    // column further on, and for even rows one column back. Cell (3, 4) touches (2, 4) and (2, 5);
    // cell (2, 4) touches (1, 4) and (1, 3).
    const int shifted = (row & 1) ? col + 1 : col - 1;
    const Cell all[] = {{row, col - 1}, {row, col + 1},     {row - 1, col},
                        {row + 1, col}, {row - 1, shifted}, {row + 1, shifted}};
    std::vector<Cell> cells;
    for (const Cell& c : all) {
        // Border cells get fewer than six neighbours: for (0, 0) only (0, 1) and (1, 0) are left.
        if (onBoard(c.first, c.second)) {
            cells.push_back(c);
        }
    }
    return cells;
}

// Column 0 (the key) and column 11 (the kind) of a table's records.
std::map<std::string, int> kindsByKey(const std::string& table) {
    std::map<std::string, int> kinds;
    for (const auto& row : readCsvRecords(table)) {
        // Text that is not a number becomes 0, the kind the tests take for a plain bubble. A key
        // that appears twice keeps the kind of its last record.
        kinds[cellAt(row, 0)] = std::atoi(cellAt(row, 11).c_str());
    }
    return kinds;
}

std::set<std::string> keysOf(const std::string& table) {
    std::set<std::string> keys;
    for (const auto& row : readCsvRecords(table)) {
        keys.insert(cellAt(row, 0));
    }
    return keys;
}

// The tests share no loaded data: each reads the level files or the seed table again, and these
// helpers only tell which levels there are and which of them have a guide.
class LevelSetTest : public ResourceTest {
protected:
    // The level files the game counts: Level_1 up to the first missing number.
    int levelCount() {
        int n = 0;
        // A gap ends the count: with files 1, 2 and 4 the result is 2, and level 4 is not looked
        // at.
        while (exists("Level/Level_" + std::to_string(n + 1) + ".json")) {
            ++n;
        }
        return n;
    }
    // The levels that have guide pages.
    std::set<int> guidedLevels() {
        rapidjson::Document config;
        std::set<int> levels;
        // Without a readable configuration the set stays empty, so the guide test reports missing
        // guides.
        if (readJson("UI/ui_cfg.json", config) && config.HasMember("guid_param")) {
            for (const rapidjson::Value& guide : config["guid_param"].GetArray()) {
                // An entry with an empty picture list does not count as a guide.
                if (guide["picarray"].GetArray().Size() > 0) {
                    levels.insert(guide["level"].GetInt());
                }
            }
        }
        return levels;
    }
};

// Most checks only record a failure and go on, so one run can report faults in several levels. The
// asserting ones end the whole test, because the code after them needs what they check.
TEST_F(LevelSetTest, EveryLevelCanBePlayedToItsGoal) {
    const std::map<std::string, int> kinds = kindsByKey("CSV/Bubble.csv");
    const std::set<std::string> tiles = keysOf("CSV/BubbleDown.csv");
    const std::set<std::string> covers = keysOf("CSV/BubbleUp.csv");
    const int levels = levelCount();
    ASSERT_EQ(levels, 60);
    for (int n = 1; n <= levels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        rapidjson::Document level;
        ASSERT_TRUE(readJson("Level/Level_" + std::to_string(n) + ".json", level));
        // The values point into this level's document, so the map must not outlive it; both are
        // made anew for each level.
        std::map<Cell, const rapidjson::Value*> cells;
        std::map<std::string, int> keyCount;
        for (const rapidjson::Value& b : level["bubble"].GetArray()) {
            const std::string key = b["key"].GetString();
            const Cell cell{b["x"].GetInt(), b["y"].GetInt()};
            EXPECT_TRUE(onBoard(cell.first, cell.second)) << cell.first << "," << cell.second;
            EXPECT_TRUE(kinds.count(key)) << "unknown bubble " << key;
            // A second bubble on a cell is refused and the first one stays, so the walks below see
            // one bubble per cell.
            EXPECT_TRUE(cells.emplace(cell, &b).second)
                << "two bubbles on " << cell.first << "," << cell.second;
            // "N" stands for no cover and is accepted without a look at the table.
            const std::string cover = b["F"].GetString();
            EXPECT_TRUE(cover == "N" || covers.count(cover)) << "unknown cover " << cover;
            ++keyCount[key];
        }
        // A bubble that no chain of bubbles links to the top row falls at the first shot.
        std::set<Cell> held;
        std::vector<Cell> walk;
        for (const auto& [cell, b] : cells) {
            if (cell.first == 0) {
                held.insert(cell);
                walk.push_back(cell);
            }
        }
        // The walk spreads from the top row to occupied neighbours. A cell is pushed only when it
        // is new to held, so each is handled once and the loop ends even where bubbles form rings.
        while (!walk.empty()) {
            const Cell at = walk.back();
            walk.pop_back();
            for (const Cell& next : around(at.first, at.second)) {
                if (cells.count(next) && held.insert(next).second) {
                    walk.push_back(next);
                }
            }
        }
        // Since held only takes cells that are in the map, equal sizes mean that every bubble was
        // reached.
        EXPECT_EQ(held.size(), cells.size()) << "bubbles hang on nothing";
        // Gem ring cells belong to a core of their colour next to them.
        int gemCores = 0;
        for (const auto& [cell, b] : cells) {
            if ((*b)["key"].GetString() != std::string("baoshi")) {
                continue;
            }
            const int colour = (*b)["C"].GetInt();
            EXPECT_TRUE(colour >= 1 && colour <= 6);
            if ((*b)["I"].GetInt() == 0) {
                ++gemCores;
                continue;
            }
            bool core = false;
            for (const Cell& next : around(cell.first, cell.second)) {
                const auto it = cells.find(next);
                core =
                    core || (it != cells.end() && (*it->second)["key"].GetString() == std::string("baoshi") &&
                             (*it->second)["I"].GetInt() == 0 && (*it->second)["C"].GetInt() == colour);
            }
            EXPECT_TRUE(core) << "gem ring cell " << cell.first << "," << cell.second << " without its core";
        }
        int coveredTiles = 0;
        for (const rapidjson::Value& t : level["tile"].GetArray()) {
            EXPECT_TRUE(tiles.count(t["key"].GetString())) << t["key"].GetString();
            EXPECT_TRUE(onBoard(t["x"].GetInt(), t["y"].GetInt()));
            // A tile counts only if a bubble lies on its cell at the start.
            coveredTiles += cells.count({t["x"].GetInt(), t["y"].GetInt()}) ? 1 : 0;
        }
        const rapidjson::Value& goal = level["LevelType"];
        const int amount = goal["Number"].GetInt();
        EXPECT_GT(amount, 0);
        // The goal kind selects which count must reach the amount: covered tiles, bubbles with the
        // goal's key, or gem cores. A key missing from the board reads as 0 and so fails for a
        // positive amount.
        switch (goal["Type"].GetInt()) {
        case 0:
            EXPECT_GE(coveredTiles, amount) << "too few covered star tiles";
            break;
        case 1:
            EXPECT_GE(keyCount[goal["Key"].GetString()], amount) << "too few " << goal["Key"].GetString();
            break;
        case 2:
            EXPECT_GE(gemCores, amount) << "too few gems";
            break;
        default:
            ADD_FAILURE() << "goal kind " << goal["Type"].GetInt();
        }
        const rapidjson::Value& stars = level["Star"];
        EXPECT_GT(stars["star1"].GetInt(), 0);
        EXPECT_LT(stars["star1"].GetInt(), stars["star2"].GetInt());
        EXPECT_LT(stars["star2"].GetInt(), stars["star3"].GetInt());
        EXPECT_GT(level["BallNumber"].GetInt(), 0);
        // With an empty list the loop below would check nothing and pass.
        ASSERT_GT(level["ObjChance"].GetArray().Size(), 0u);
        for (const rapidjson::Value& chance : level["ObjChance"].GetArray()) {
            const std::string key = chance["Key"].GetString();
            // The key is looked for first because at() throws when it is missing.
            EXPECT_TRUE(kinds.count(key) && kinds.at(key) == 0)
                << "the launcher loads plain bubbles, not " << key;
            EXPECT_GT(keyCount[key], 0) << "the launcher offers " << key << ", which the board lacks";
        }
    }
}

TEST_F(LevelSetTest, EveryElementIsExplainedWhereItFirstAppears) {
    const std::set<int> guided = guidedLevels();
    // What a level shows: its special bubbles, its covers and its tiles.
    std::map<std::string, int> firstLevel;
    const std::map<std::string, int> kinds = kindsByKey("CSV/Bubble.csv");
    // Counting down lets each lower level overwrite the higher ones, so the first appearance
    // remains. An element on levels 20 and 12 is stored as 20, then as 12.
    for (int n = levelCount(); n >= 1; --n) {
        rapidjson::Document level;
        ASSERT_TRUE(readJson("Level/Level_" + std::to_string(n) + ".json", level));
        for (const rapidjson::Value& b : level["bubble"].GetArray()) {
            const std::string key = b["key"].GetString();
            if (kinds.count(key) && kinds.at(key) != 0) {
                firstLevel[key] = n;
            }
            if (b["F"].GetString() != std::string("N")) {
                firstLevel[b["F"].GetString()] = n;
            }
        }
        for (const rapidjson::Value& t : level["tile"].GetArray()) {
            firstLevel[t["key"].GetString()] = n;
        }
    }
    // The loop after this one only sees elements that some level shows, so one that has vanished
    // from the whole set has to be caught here.
    for (const char* element :
         {"kongqi", "shandian", "shitou", "heidong", "cat", "baoshi", "yunduo", "star"}) {
        ASSERT_TRUE(firstLevel.count(element)) << "no level shows " << element;
    }
    for (const auto& [element, level] : firstLevel) {
        EXPECT_TRUE(guided.count(level))
            << element << " first appears on level " << level << ", which has no guide";
    }
    // This is asked separately because level 1 may show no special element at all.
    EXPECT_TRUE(guided.count(1)) << "the first level teaches the game";
}

// The bot check of the test suite plays each level from its seed in this table: a level missing
// from it would go unchecked.
TEST_F(LevelSetTest, EveryLevelHasASeedTheBotWinsFrom) {
    std::ifstream table(std::string(QUELLMOOR_SOURCE_DIR) + "/tests/assets/level_seeds.txt");
    ASSERT_TRUE(table.good());
    std::set<int> listed;
    std::string line;
    while (std::getline(table, line)) {
        int level = 0;
        long seed = 0;
        // Blank lines, lines starting with # and lines without two numbers are skipped. "7 1234"
        // lists level 7; the seed is read only to show that it is there.
        if (!line.empty() && line[0] != '#' && std::sscanf(line.c_str(), "%d %ld", &level, &seed) == 2) {
            EXPECT_TRUE(listed.insert(level).second) << "level " << level << " listed twice";
        }
    }
    for (int n = 1; n <= levelCount(); ++n) {
        EXPECT_TRUE(listed.count(n)) << "level " << n << " has no seed";
    }
}

} // namespace
} // namespace asset_check
