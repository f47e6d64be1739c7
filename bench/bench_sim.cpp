// Simulated frames per second: the desktop host's --simulate run of a level (null backend with its
// recording off, no drawing, the fixed 1/60 s step) played by the random autoplayer with a fixed
// seed, level after level attempt. One iteration is one whole frame of the director; the figure
// that matters is items_per_second, the frames simulated in a second. A level whose file is missing
// from the resources is skipped with a message. The cost of the heaviest frames, those that cut a
// block off a 200-row field, is BM_CuttingFrame in bench_board.

#include "AutoPlayer.h"
#include "SimulatedLevel.h"
#include "app/AppDelegate.h"
#include "app/GameBubbleScene.h"
#include "app/MainBubbleScene.h"
#include "bridge/OpJni.h"
#include "profile/UserData.h"
#include "stage/Director.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr long kSeed = 3;
constexpr float kShotInterval = 1.5f; // as the host's --autoplay
constexpr float kFirstShot = 3.0f;
constexpr stage::Rect kAim{60, 620, 600, 480};

void BM_SimulatedFrames(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    if (!bench_support::setUpSimulatedLevel(state, "sim", level, kSeed)) {
        return;
    }
    long attempts = 0;
    {
        AppDelegate app;
        stage::Director& director = stage::Director::getInstance();
        app.applicationDidFinishLaunching();
        MainBubbleScene::loadSharedAssets();
        auto openLevel = [&] {
            UserData::sharedUserData()->setCurrentLevel(level);
            director.replaceScene(GameBubbleScene::scene());
            ++attempts;
        };
        openLevel();
        bool ended = false;
        // A watch reports one end only: every attempt gets its own, or the frames after the second
        // attempt's end would all be the result dialog's, which cost next to nothing.
        std::optional<LevelEndWatch> watch;
        watch.emplace(kSeed, [&](const LevelOutcome&) { ended = true; });
        AutoPlayer player(kShotInterval, kFirstShot, kAim, kSeed);
        for (auto _ : state) {
            director.mainLoop();
            if (ended) {
                ended = false;
                openLevel();
                watch.emplace(kSeed, [&](const LevelOutcome&) { ended = true; });
            }
        }
        state.SetItemsProcessed(state.iterations());
        state.counters["attempts"] = static_cast<double>(attempts);
        director.reset();
    }
    OpJni::setBridge(nullptr);
}
// Level 5 is the heaviest of the first page; 30 and 60 are the middle and the end of the level set.
BENCHMARK(BM_SimulatedFrames)
    ->Arg(1)
    ->Arg(5)
    ->Arg(30)
    ->Arg(60)
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
