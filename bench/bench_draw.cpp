// Drawing real frames of the game through the SDL backend's off-screen renderer (SDL's software
// renderer), at 720x1280 and 1080x1920: a level in play, the level map, the pause dialog over a
// level; and the level at 1536x2048, whose background is too large a stretch to keep and is drawn
// from its picture. Beside each drawing figure, the frame's update alone and the whole frame.
//   Redraw: the whole frame drawn again from nothing (what a frame cost before any reuse).
//   Frame:  the director's whole frame as the game runs: input, update, drawing.
//   Update: the scheduler and the actions alone.

#include "BenchMain.h"
#include "stage/ActionManager.h"
#include "stage/Scheduler.h"
#include "support/DrawnScreens.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using draw_test::DrawnScreen;
using draw_test::Screen;

// One screen stands at a time (the director is one); building it runs a few hundred frames.
std::unique_ptr<DrawnScreen> current;

DrawnScreen* screenFor(Screen screen, int width, int height) {
    static Screen currentScreen = Screen::Level;
    static int currentWidth = 0;
    if (!current || currentScreen != screen || currentWidth != width) {
        current.reset();
        current = std::make_unique<DrawnScreen>(
            screen, stage::Size{static_cast<float>(width), static_cast<float>(height)});
        currentScreen = screen;
        currentWidth = width;
    }
    return current->ok() ? current.get() : nullptr;
}

Screen screenArg(const benchmark::State& state) {
    return static_cast<Screen>(state.range(0));
}

void BM_Redraw(benchmark::State& state) {
    DrawnScreen* screen =
        screenFor(screenArg(state), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    if (!screen) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    stage::Director& director = stage::Director::getInstance();
    for (auto _ : state) {
        screen->renderer().invalidate();
        director.drawFrame();
    }
    state.SetLabel(draw_test::screenName(screenArg(state)));
}

void BM_Frame(benchmark::State& state) {
    DrawnScreen* screen =
        screenFor(screenArg(state), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    if (!screen) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    stage::Director& director = stage::Director::getInstance();
    for (auto _ : state) {
        director.mainLoop();
    }
    state.SetLabel(draw_test::screenName(screenArg(state)));
}

void BM_Update(benchmark::State& state) {
    if (!screenFor(screenArg(state), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)))) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    stage::Director& director = stage::Director::getInstance();
    for (auto _ : state) {
        director.getScheduler().update(1.0f / 60.0f);
        director.getActionManager().update(1.0f / 60.0f);
    }
    state.SetLabel(draw_test::screenName(screenArg(state)));
}

void screens(benchmark::internal::Benchmark* bench) {
    for (int screen : {0, 1, 2}) {
        for (auto [width, height] : {std::pair{720, 1280}, std::pair{1080, 1920}}) {
            bench->Args({screen, width, height});
        }
    }
    bench->Args({0, 1536, 2048});
}

BENCHMARK(BM_Redraw)->Apply(screens)->Unit(benchmark::kMicrosecond)->ArgNames({"screen", "w", "h"});
BENCHMARK(BM_Frame)->Apply(screens)->Unit(benchmark::kMicrosecond)->ArgNames({"screen", "w", "h"});
BENCHMARK(BM_Update)->Apply(screens)->Unit(benchmark::kMicrosecond)->ArgNames({"screen", "w", "h"});

} // namespace

int main(int argc, char** argv) {
    return bench_support::runBenchmarksThen(argc, argv, [] { current.reset(); });
}
