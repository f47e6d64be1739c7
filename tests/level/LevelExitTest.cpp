#include "level/LevelExit.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelExitTest, EachWayOutSetsTheLevelTheFlagsAndTheScene) {
    struct Case {
        LevelExitWay way;
        int level;
        int levelFiles;
        int levelCount;
        int levelAfter;
        std::optional<bool> giftShow;
        std::optional<bool> giftOrGame;
        LevelExitScene scene;
    };
    using W = LevelExitWay;
    using S = LevelExitScene;
    const Case cases[] = {
        // Back to the map: only the loading scene's destination changes.
        {W::ToMap, 3, 5, 5, 3, std::nullopt, true, S::Loading},
        // Replay: the level again, through the map (and its gift box) above level 5.
        {W::Replay, 5, 5, 5, 5, false, false, S::Loading},
        {W::Replay, 6, 9, 9, 6, true, true, S::Loading},
        // Next level.
        {W::NextLevel, 3, 5, 5, 4, false, false, S::Loading},
        {W::NextLevel, 5, 5, 5, 5, false, false, S::Loading}, // the last level file: the same level
        {W::NextLevel, 5, 9, 9, 6, true, true, S::Loading},
        {W::NextLevel, 5, 9, 5, 6, std::nullopt, std::nullopt, S::LevelMap}, // beyond the playable levels
        {W::NextLevel, 7, 7, 5, 7, std::nullopt, std::nullopt, S::LevelMap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.way) << " at " << c.level);
        const LevelExitPlan plan = planLevelExit(c.way, c.level, c.levelFiles, c.levelCount);
        EXPECT_EQ(plan.level, c.levelAfter);
        EXPECT_EQ(plan.giftShow, c.giftShow);
        EXPECT_EQ(plan.giftOrGame, c.giftOrGame);
        EXPECT_EQ(plan.scene, c.scene);
    }
}

} // namespace
