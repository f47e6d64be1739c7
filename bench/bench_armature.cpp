// One director frame of a field full of animated bubbles: 1 400 armatures on the null backend, as
// on the heaviest board. In the mostly-hidden scene 1 300 of them sit under a hidden parent (the
// rows off the visible band) and 100 are shown, all playing a 90-frame looping movement with a
// frame event; in the idle scene all 1 400 are shown playing the one-frame "_Static" loop, whose
// pose never changes. The animation file is fixtures/armature/ball/ball.ExportJson.

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Node.h"
#include "stage/Scene.h"
#include "stage/armature/Armature.h"
#include "stage/armature/ArmatureDataManager.h"
#include "stage/backend/null/NullBackend.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr int kArmatures = 1400;
constexpr int kHidden = 1300;
constexpr float kFrameTime = 1.0f / 60.0f;

struct Population {
    int hidden = 0; // armatures under the hidden parent
    std::string movement;
};

/// Runs a scene of kArmatures "ball" armatures playing population.movement; returns false (and
/// skips the benchmark) when the animation file cannot be read.
bool openScene(benchmark::State& state, const Population& population, long& frameEvents) {
    stage::Director& director = stage::Director::getInstance();
    director.setBackend(std::make_unique<stage::NullBackend>());
    director.setDesignResolutionSize(720, 1280, stage::ResolutionPolicy::FixedWidth);
    stage::FileUtils::getInstance().setSearchPaths({QUELLMOOR_BENCH_FIXTURES "/armature"});
    if (!stage::ArmatureDataManager::getInstance().addArmatureFileInfo("ball/ball.ExportJson")) {
        state.SkipWithError("ball/ball.ExportJson cannot be read");
        return false;
    }
    stage::Scene* scene = stage::Scene::create();
    stage::Node* shown = stage::Node::create();
    stage::Node* hidden = stage::Node::create();
    hidden->setVisible(false);
    scene->addChild(shown);
    scene->addChild(hidden);
    for (int i = 0; i < kArmatures; ++i) {
        stage::Armature* ball = stage::Armature::create("ball");
        ball->setPosition(static_cast<float>((i * 37) % 720), static_cast<float>((i * 53) % 1280));
        (i < population.hidden ? hidden : shown)->addChild(ball);
        ball->getAnimation()->setFrameEventCallFunc(
            [&frameEvents](stage::Bone*, const std::string&, int, int) { ++frameEvents; });
        ball->getAnimation()->play(population.movement, 0);
        // Bubbles join the field at different times: spread the armatures over the pass.
        ball->getAnimation()->setSpeedScale(1.0f + static_cast<float>(i % 7) * 0.05f);
    }
    director.runWithScene(scene);
    director.mainLoopWithDelta(kFrameTime); // the first frame drains the set-up's objects
    return true;
}

void closeScene() {
    stage::Director::getInstance().reset();
    stage::ArmatureDataManager::getInstance().clear();
}

void runFrames(benchmark::State& state, const Population& population) {
    long frameEvents = 0;
    if (!openScene(state, population, frameEvents)) {
        closeScene();
        return;
    }
    stage::Director& director = stage::Director::getInstance();
    for (auto _ : state) {
        director.mainLoopWithDelta(kFrameTime);
    }
    state.counters["draws"] = static_cast<double>(
        static_cast<stage::NullBackend&>(director.getBackend()).nullRenderer().lastFrame().size());
    state.counters["frame_events"] = static_cast<double>(frameEvents);
    closeScene();
}

void BM_MostlyHiddenLooping(benchmark::State& state) {
    runFrames(state, {kHidden, "ball_Round"});
}
BENCHMARK(BM_MostlyHiddenLooping)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ShownIdleStatic(benchmark::State& state) {
    runFrames(state, {0, "ball_Static"});
}
BENCHMARK(BM_ShownIdleStatic)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
