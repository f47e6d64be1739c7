#pragma once
// The set-up the benchmarks that play a shipped level share: the build's resources (or
// QUELLMOOR_RESOURCES), a fresh profile folder, seeded draws, the simulation's backend and the
// desktop's phone services. Needs QUELLMOOR_BINARY_DIR, the build folder.

#include "bridge/OpJni.h"
#include "host/DesktopBridge.h"
#include "host/Simulation.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace bench_support {

/// The resource folder the benchmarks read: QUELLMOOR_RESOURCES, or the build's own.
inline std::string resourcesFolder() {
    if (const char* folder = std::getenv("QUELLMOOR_RESOURCES"); folder && *folder) {
        return folder;
    }
    return QUELLMOOR_BINARY_DIR "/Resources";
}

/// Readies the game to play level with seed in a profile of its own, /tmp/quellmoor-bench-NAME-LEVEL.
/// False, with state skipped and the file named, when the resources lack the level.
[[nodiscard]] inline bool setUpSimulatedLevel(benchmark::State& state, const std::string& name, int level,
                                              long seed) {
    const std::string file = "Level/Level_" + std::to_string(level) + ".json";
    if (!std::filesystem::exists(resourcesFolder() + "/" + file)) {
        state.SkipWithError((file + " is missing from " + resourcesFolder() + ": no such level yet").c_str());
        return false;
    }
    stage::setLogLevel(stage::LogLevel::Warning);
    const std::string profile = "/tmp/quellmoor-bench-" + name + "-" + std::to_string(level);
    std::filesystem::remove_all(profile);
    std::filesystem::create_directories(profile);
    stage::FileUtils::getInstance().setSearchPaths({resourcesFolder()});
    stage::FileUtils::getInstance().setWritablePath(profile);
    srand48(seed);
    installSimulationBackend({720, 1280});
    OpJni::setBridge(std::make_unique<DesktopBridge>(DesktopServices{}));
    return true;
}

} // namespace bench_support
