// The GL renderer beside SDL's software renderer, headless, on the same real frames of the game
// (level 6 in play at 720x1280, the level map): the processor time a frame takes in the whole
// process, the GL driver's threads included (on a machine without a GPU that is llvmpipe, which
// rasterises on the processor what a phone's GPU would), and the GL renderer's draw calls a frame.
//   Frame:  the director's whole frame as the game runs (input, update, drawing); the software
//           renderer draws again only what changed, the GL renderer draws every frame whole.
//   Redraw: the frame drawn again whole from the same state.
//   FrameOnTheGameThread: a GL frame's processor time on the game's thread alone: the renderer's own
//           work and the driver's front end (llvmpipe shades the vertices and sorts the triangles
//           there, and rasterises on its own threads), an upper bound of what a phone's processor
//           would spend where its GPU draws.
// A GL frame ends with glFinish, so that the driver's work is counted in the frame that asked for it.
// Beside the draw calls: the textures alive and the pixels they keep on the processor's side for a
// context loss.

#include "BenchMain.h"
#include "support/DrawnScreens.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using draw_test::DrawnScreen;
using draw_test::Screen;

// One screen stands at a time (the director is one); building it runs a few hundred frames. It goes
// before main returns, while the framework's services it uses are still there.
std::unique_ptr<DrawnScreen> current;

DrawnScreen* screenFor(Screen screen, stage::RendererChoice renderer) {
    static Screen currentScreen = Screen::Level;
    static stage::RendererChoice currentRenderer = stage::RendererChoice::Auto;
    if (!current || currentScreen != screen || currentRenderer != renderer) {
        current.reset();
        current = std::make_unique<DrawnScreen>(screen, stage::Size{720, 1280}, renderer);
        currentScreen = screen;
        currentRenderer = renderer;
        if (current->glRenderer()) {
            glFinish(); // the frames that built the screen are the driver's past, not the benchmark's
        }
    }
    return current->ok() ? current.get() : nullptr;
}

stage::RendererChoice rendererArg(const benchmark::State& state) {
    return state.range(1) ? stage::RendererChoice::Gl : stage::RendererChoice::Software;
}

template <typename Step> void run(benchmark::State& state, Step step) {
    const Screen screenKind = static_cast<Screen>(state.range(0));
    DrawnScreen* screen = screenFor(screenKind, rendererArg(state));
    if (!screen) {
        state.SkipWithError("no off-screen renderer (for gl: no surfaceless EGL)");
        return;
    }
    stage::GlRenderer* gl = screen->glRenderer();
    double drawCalls = 0;
    for (auto _ : state) {
        step(*screen);
        if (gl) {
            glFinish();
            drawCalls += gl->drawCallsLastFrame();
        }
    }
    if (gl) {
        state.counters["draw_calls"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
        state.counters["textures"] = static_cast<double>(gl->textureCount());
        state.counters["kept_MB"] = static_cast<double>(gl->keptPixelBytes()) / 1e6;
    }
    state.SetLabel(std::string(draw_test::screenName(screenKind)) + (gl ? " gl" : " software"));
}

void BM_Frame(benchmark::State& state) {
    run(state, [](DrawnScreen&) { stage::Director::getInstance().mainLoop(); });
}

void BM_Redraw(benchmark::State& state) {
    run(state, [](DrawnScreen& screen) {
        if (!screen.glRenderer()) {
            screen.renderer().invalidate();
        }
        stage::Director::getInstance().drawFrame();
    });
}

void screens(benchmark::internal::Benchmark* bench) {
    for (Screen screen : {Screen::Level, Screen::Map}) {
        for (int gl : {0, 1}) {
            bench->Args({static_cast<int>(screen), gl});
        }
    }
    bench->ArgNames({"screen", "gl"})->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
}

void glScreens(benchmark::internal::Benchmark* bench) {
    for (Screen screen : {Screen::Level, Screen::Map}) {
        bench->Args({static_cast<int>(screen), 1});
    }
    bench->ArgNames({"screen", "gl"})->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Frame)->Apply(screens);
BENCHMARK(BM_Redraw)->Apply(screens);
BENCHMARK(BM_Frame)->Name("BM_FrameOnTheGameThread")->Apply(glScreens);

} // namespace

int main(int argc, char** argv) {
    return bench_support::runBenchmarksThen(argc, argv, [] { current.reset(); });
}
