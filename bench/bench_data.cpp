// Loading the game's data: the three item tables, the UI configuration, the sound catalogue, one level
// file and the level points, from the assembled resources (QUELLMOOR_RESOURCES, or the build's
// Resources folder).

#include "data/BubbleData.h"
#include "data/DownData.h"
#include "data/HCSVFile.h"
#include "data/LevelData.h"
#include "data/SharedGameData.h"
#include "data/SoundControl.h"
#include "data/UiConfig.h"
#include "data/UpData.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/UserDefault.h"
#include "stage/backend/null/NullBackend.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace {

// An empty QUELLMOOR_RESOURCES counts as unset and falls through. A build without
// QUELLMOOR_BINARY_DIR then gets a path relative to the working directory.
std::string resourcesFolder() {
    if (const char* folder = std::getenv("QUELLMOOR_RESOURCES"); folder && *folder) {
        return folder;
    }
#ifdef QUELLMOOR_BINARY_DIR
    return QUELLMOOR_BINARY_DIR "/Resources";
#else
    return "Resources";
#endif
}

// The framework as the game sees it, with a settings store that never touches the player's own.
void setUpWorld() {
    // The benchmark library can enter one benchmark function several times while it settles on an
    // iteration count, so this flag keeps the backend, search path and settings path from being
    // set again on each entry.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    stage::setLogLevel(stage::LogLevel::Warning);
    stage::Director::getInstance().setBackend(std::make_unique<stage::NullBackend>());
    stage::FileUtils::getInstance().setSearchPaths({resourcesFolder()});
    stage::UserDefault::getInstance().setFilePath("/tmp/quellmoor-bench-data-settings.json");
}

void BM_LoadItemTables(benchmark::State& state) {
    setUpWorld();
    for (auto _ : state) {
        // The teardown sits inside the timed loop, so the figure is for dropping and loading
        // together.
        destroySharedGameData();
        BubbleData::SharedBubbleDate()->initData();
        DownData::SharedDownDate()->initData();
        UpData::SharedUpDate()->initData();
        benchmark::DoNotOptimize(BubbleData::SharedBubbleDate()->GetBubbleDate().size());
    }
    // Checked after the loop, on what the last iteration loaded: an empty table means the loop
    // timed loads that found nothing, so the run is reported as an error instead of a very fast
    // figure.
    if (BubbleData::SharedBubbleDate()->GetBubbleDate().empty()) {
        state.SkipWithError("CSV/Bubble.csv not found: set QUELLMOOR_RESOURCES");
    }
}
BENCHMARK(BM_LoadItemTables);

void BM_LoadUiConfig(benchmark::State& state) {
    setUpWorld();
    for (auto _ : state) {
        UiConfig::destroyInstance();
        benchmark::DoNotOptimize(UiConfig::getInstance()->InitUiConfig("UI/ui_cfg.json"));
    }
}
BENCHMARK(BM_LoadUiConfig);

void BM_LoadSoundCatalogue(benchmark::State& state) {
    setUpWorld();
    for (auto _ : state) {
        SoundControl::destroyInstance();
        benchmark::DoNotOptimize(SoundControl::sharedSoundControl()->getCatalogue().size());
    }
}
BENCHMARK(BM_LoadSoundCatalogue);

void BM_LoadLevelFile(benchmark::State& state) {
    setUpWorld();
    for (auto _ : state) {
        // No instance is destroyed between iterations here, unlike in the benchmarks above: each
        // load after the first goes into the same LevelData object.
        benchmark::DoNotOptimize(LevelData::getInstance()->InitLveleData(5));
    }
    // Read once after the loop, from the last load; a count of 0 tells that the time is not that
    // of a filled level.
    state.counters["cells"] = static_cast<double>(LevelData::getInstance()->getBubbles().size());
}
BENCHMARK(BM_LoadLevelFile);

void BM_SplitCsvLine(benchmark::State& state) {
    const HCSVFile file(",");
    const std::string line =
        "baoshi,0,baoshi_%d,gem,,,,,1,\"Bubble/baoshi/baoshi_%d.ExportJson\",6,6,,numbered";
    std::vector<std::string> cells;
    for (auto _ : state) {
        // clear() destroys the strings but keeps the vector's capacity, so later iterations need
        // not grow the vector again for the same line.
        cells.clear();
        file.split(cells, line);
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_SplitCsvLine);

} // namespace

BENCHMARK_MAIN();
