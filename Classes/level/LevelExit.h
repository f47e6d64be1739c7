#pragma once
// The ways out of a level attempt and where each leads: back to the level map, the same level
// again, or the next one. Every way but one goes through the loading scene, whose destination the
// gift-or-game flag chooses; levels above 5 are entered from the map, where the gift box waits.

#include <optional>

/// How the player leaves a level.
enum class LevelExitWay { ToMap, Replay, NextLevel };

/// The scene a way out opens.
enum class LevelExitScene {
    Loading, ///< the loading scene, which opens a level or the map by the gift-or-game flag
    LevelMap ///< the menu scene showing the level map, at once
};

/// What leaving sets and where it goes.
struct LevelExitPlan {
    int level = 0;                  ///< the profile's current level afterwards
    std::optional<bool> giftShow;   ///< the gift-show flag to set, if any
    std::optional<bool> giftOrGame; ///< the gift-or-game flag to set, if any
    LevelExitScene scene = LevelExitScene::Loading;
};

/// The plan for leaving level way, with levelFiles level files and levelCount playable levels.
LevelExitPlan planLevelExit(LevelExitWay way, int level, int levelFiles, int levelCount);
