// The human player's planning cost per shot: HumanPlanner's fan and options for the loaded and the
// waiting bubble (what HumanPlayer weighs before each shot, a swap included), on the opening field of a
// shipped level in the simulation mode, beside the smart player's ShotPlanner::plan on the same
// field. The figure that matters is the time per iteration: one shot's planning.

#include "AimTouch.h"
#include "HumanPlanner.h"
#include "ShotPlanner.h"
#include "SimulatedLevel.h"
#include "app/AppDelegate.h"
#include "app/GameBubbleScene.h"
#include "app/MainBubbleScene.h"
#include "board/MapLayer.h"
#include "bridge/OpJni.h"
#include "data/LevelData.h"
#include "level/GameBubbleshooterLayer.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Scene.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr long kSeed = 3;
// The level's opening scroll and set-up end well within this.
constexpr int kSetUpFrames = 1200;

enum class Planner { Human, Smart };

void measurePlanning(benchmark::State& state, Planner planner) {
    const int level = static_cast<int>(state.range(0));
    if (!bench_support::setUpSimulatedLevel(state, "human", level, kSeed)) {
        return;
    }
    {
        AppDelegate app;
        stage::Director& director = stage::Director::getInstance();
        app.applicationDidFinishLaunching();
        MainBubbleScene::loadSharedAssets();
        UserData::sharedUserData()->setCurrentLevel(level);
        director.replaceScene(GameBubbleScene::scene());
        GameBubbleshooterLayer* layer = nullptr;
        for (int frame = 0; frame < kSetUpFrames; ++frame) {
            director.mainLoop();
            stage::Scene* scene = director.getRunningScene();
            layer = scene ? levelTakingShots(*scene) : nullptr;
            if (layer && layer->getBoard() && boardTakesShot(*layer, *layer->getBoard())) {
                break;
            }
            layer = nullptr;
        }
        if (!layer) {
            state.SkipWithError("the level took no shot in its first frames");
        } else {
            const MapLayer& board = *layer->getBoard();
            const ShotGoal goal{layer->getGoalKind(), LevelData::getInstance()->getGoalKey()};
            Bubble* current = board.launcher().getCurrentShot();
            Bubble* waiting = board.launcher().getWaitingBubble();
            for (auto _ : state) {
                if (planner == Planner::Human) {
                    const std::vector<AimPath> fan =
                        HumanPlanner::fan(board, ShotPlanner::launchPoint(board, *current));
                    benchmark::DoNotOptimize(
                        HumanPlanner::options(board, fan, goal, *current, Booster::None));
                    if (waiting && waiting != current) {
                        benchmark::DoNotOptimize(
                            HumanPlanner::options(board, fan, goal, *waiting, Booster::None));
                    }
                } else {
                    benchmark::DoNotOptimize(ShotPlanner::plan(board, goal));
                }
            }
        }
        director.reset();
    }
    OpJni::setBridge(nullptr);
}

void BM_HumanPlansAShot(benchmark::State& state) {
    measurePlanning(state, Planner::Human);
}
void BM_SmartPlansAShot(benchmark::State& state) {
    measurePlanning(state, Planner::Smart);
}
// The first level, a middle one and the last: fields of a few rows to the castle's deep one.
BENCHMARK(BM_HumanPlansAShot)->Arg(1)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmartPlansAShot)->Arg(1)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
