// The framework's showcase: a window (or, with --headless, an off-screen run) showing sprites in
// action sequences, labels, touches, a notification, sounds, an armature and a layout of widgets.
// Run with --help for the options.

#include "ShowcaseLayer.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/backend/sdl/HostLoop.h"
#include "stage/backend/sdl/HostOptions.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {} // namespace

int main(int argc, char** argv) {
    stage::HostOptions options;
    std::string error;
    if (!stage::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "stage_showcase: %s\n%s", error.c_str(), stage::hostOptionsUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::printf("usage: stage_showcase [options]\n%s", stage::hostOptionsUsage().c_str());
        return 0;
    }
    if (!options.rest.empty()) {
        std::fprintf(stderr, "stage_showcase: unknown option %s\n%s", options.rest[0].c_str(),
                     stage::hostOptionsUsage().c_str());
        return 2;
    }
    long seed = stage::seedRandomNumbers(options);
    STAGE_LOG_INFO("showcase", "random seed %ld", seed);

    if (!stage::applyFolderOptions(options, {"showcase_resources"}, error)) {
        std::fprintf(stderr, "stage_showcase: %s\n", error.c_str());
        return 2;
    }
    if (!stage::installSdlBackend(options, "stage showcase")) {
        return 1;
    }

    stage::Director& director = stage::Director::getInstance();
    // Tall screens show the whole width, wide ones the whole height: everything stays visible.
    stage::Size screen = director.getFrameSize();
    bool wide = screen.height * 720 < screen.width * 1280;
    director.setDesignResolutionSize(
        720, 1280, wide ? stage::ResolutionPolicy::FixedHeight : stage::ResolutionPolicy::FixedWidth);
    director.setClearColor({0, 0, 0, 255});

    int status = 1;
    showcase::ShowcaseLayer* layer = showcase::ShowcaseLayer::create();
    if (layer) {
        stage::Scene* scene = stage::Scene::create();
        scene->addChild(layer);
        director.runWithScene(scene);
        status = stage::runHostLoop(options);
    } else {
        STAGE_LOG_ERROR(
            "showcase",
            "%s: the showcase's pictures, font, animation or layout are missing or damaged; pass --resources",
            stage::FileUtils::getInstance().getSearchPaths()[0].c_str());
    }
    director.reset();
    return status;
}
