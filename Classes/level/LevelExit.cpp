#include "level/LevelExit.h"

namespace {
// From this level on a level is entered through the map, where the gift box is offered first.
constexpr int kLastLevelWithoutGift = 5;
} // namespace

LevelExitPlan planLevelExit(LevelExitWay way, int level, int levelFiles, int levelCount) {
    LevelExitPlan plan;
    plan.level = level;
    switch (way) {
    case LevelExitWay::ToMap:
        plan.giftOrGame = true;
        return plan;
    case LevelExitWay::NextLevel:
        if (level < levelFiles) {
            plan.level = level + 1;
        }
        if (plan.level > levelCount) {
            plan.scene = LevelExitScene::LevelMap;
            return plan;
        }
        break;
    case LevelExitWay::Replay:
        break;
    }
    const bool throughMap = plan.level > kLastLevelWithoutGift;
    plan.giftShow = throughMap;
    plan.giftOrGame = throughMap;
    return plan;
}
