#include "Simulation.h"
#include "stage/Clock.h"
#include "stage/Director.h"
#include "stage/Scene.h"

#include <gtest/gtest.h>

namespace {

// The sounds throttle by this clock: by the wall clock, a simulated run's frames come a few
// microseconds apart and the pops queued for one release per 69 ms pile up without end.
TEST(SimulationClockTest, TellsGameTimeByTheFramesRun) {
    const struct {
        double interval;
        long long msAfter600Frames;
    } cases[] = {{1.0 / 60.0, 10000}, {1.0 / 30.0, 20000}};
    for (const auto& c : cases) {
        stage::Director& director = stage::Director::getInstance();
        director.setAnimationInterval(c.interval);
        installSimulationBackend({720, 1280});
        director.runWithScene(stage::Scene::create());
        const long long start = stage::currentClock().nowMilliseconds();
        runSimulation(600);
        EXPECT_NEAR(stage::currentClock().nowMilliseconds() - start, c.msAfter600Frames, 1)
            << c.interval << " s a frame";
        director.reset();
        stage::setCurrentClock(nullptr);
    }
}

} // namespace
