#pragma once
// One level file, "Level/Level_<n>.json": the starting bubbles, the tiles under them, the candidates
// for the launcher's bubbles, the goal, the star thresholds and the number of shots. Holds the level
// loaded last.

#include <map>
#include <optional>
#include <string>
#include <vector>

/// One starting bubble.
struct LEVELDATA {
    std::string key = "N"; ///< bubble type key
    int x = 0;             ///< board row, 0 at the top
    int y = 0;             ///< column
    int T = 0;             ///< read, not used
    int I = 0;             ///< gem ring marker: 0 on a gem's core cell
    int C = 0;             ///< variant number: a gem's colour
    std::string F = "N";   ///< cover type key laid over the bubble; "N": none
};

/// One tile under a cell.
struct DOWNDATA {
    std::string key; ///< tile type key
    int x = 0;       ///< row
    int y = 0;       ///< column
    int T = 0;       ///< read, not used
};

/// One top-field entry (loaded and kept; nothing places them).
struct UPATA {
    std::string key; ///< cover type key
    int x = 0;       ///< row
    int y = 0;       ///< column
    int T = 0;       ///< read, not used
};

/// One candidate type for the launcher's bubbles.
struct ObjChance {
    std::string Key;   ///< bubble type key
    int P = 0;         ///< read, not used
    bool flag = false; ///< scratch of the launcher's choice, never read from the file
};

/// The process-wide level last loaded.
class LevelData {
public:
    /// The level data, created empty on first use.
    static LevelData* getInstance();
    /// Deletes the level data; the next use creates a new, empty one.
    static void destroyInstance();

    /// Loads "Level/Level_<level>.json". False, with one log line, when the file is missing, not a
    /// JSON object, or cannot make a playable level (no shots, no colour for the launcher, a goal
    /// the game does not know: the line names the field); the data of the previous load then stays.
    /// Star thresholds that do not rise from above 0 load as they are, with one log line: the stars
    /// they leave out cannot be earned.
    [[nodiscard]] bool InitLveleData(int level);
    /// Loads the level file at path, as InitLveleData does.
    [[nodiscard]] bool loadFile(const std::string& path);
    /// Whether "Level/Level_<level>.json" loads as InitLveleData would load it, leaving the loaded
    /// level as it is; each level's file is read and reported once, later answers are remembered.
    [[nodiscard]] bool isLevelPlayable(int level);

    /// The starting bubbles in file order.
    const std::vector<LEVELDATA>& getBubbles() const { return bubbles_; }
    /// The tiles in file order.
    const std::vector<DOWNDATA>& getTiles() const { return tiles_; }
    /// The top-field entries in file order.
    const std::vector<UPATA>& getSubs() const { return subs_; }
    /// The launcher candidates in file order; their flags are the launcher's to use.
    std::vector<ObjChance>& getObjChances() { return objChances_; }
    /// The launcher candidates in file order.
    const std::vector<ObjChance>& getObjChances() const { return objChances_; }
    /// Score for the first star.
    int getStar1() const { return star1_; }
    /// Score for the second star.
    int getStar2() const { return star2_; }
    /// Score for the third star.
    int getStar3() const { return star3_; }
    /// Goal kind: 0 uncover the tiles, 1 collect bubbles of the goal type, 2 break the gems.
    int getGoalType() const { return goalType_; }
    /// How many goal objects win the level.
    int getGoalNumber() const { return goalNumber_; }
    /// Type key of the goal objects; also selects the goal's pictures in the configuration.
    const std::string& getGoalKey() const { return goalKey_; }
    /// Shots available.
    int getBallNumber() const { return ballNumber_; }

private:
    LevelData() = default;
    /// The level in the file at path; none (after one log line) when it cannot be played.
    static std::optional<LevelData> readFile(const std::string& path);
    /// Why a level read from a file cannot be played, or "" when it can.
    std::string whyUnplayable(bool hasBallNumber) const;
    std::vector<LEVELDATA> bubbles_;
    std::vector<DOWNDATA> tiles_;
    std::vector<UPATA> subs_;
    std::vector<ObjChance> objChances_;
    int star1_ = 0;
    int star2_ = 0;
    int star3_ = 0;
    int goalType_ = 0;
    int goalNumber_ = 0;
    std::string goalKey_;
    int ballNumber_ = 0;
    std::map<int, bool> playable_; ///< level number -> whether its file makes a playable level
};
