// A level file on any bytes, played: the board built from it, its intro run, two shots fired and
// the board run until it rests, as the game does with every level it opens.

#include "support/BoardHarness.h"

#include <cstdint>

namespace {

// The game's resources, the animation files and the shapes are loaded once for the process.
board_test::BoardHarness& harness() {
    static board_test::BoardHarness* h = [] {
        stage::setLogSink([](stage::LogLevel, const std::string&, const std::string&) {});
        return new board_test::BoardHarness();
    }();
    return *h;
}

// Puts scene on stage at once, the one before it (and its board) released.
void show(stage::Scene* scene) {
    stage::Director& director = stage::Director::getInstance();
    if (director.getRunningScene()) {
        director.replaceScene(scene);
        director.mainLoop();
    } else {
        director.runWithScene(scene);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    board_test::BoardHarness& h = harness();
    constexpr int kLevel = 901;
    h.writeFile("Level/Level_" + std::to_string(kLevel) + ".json",
                std::string(reinterpret_cast<const char*>(data), size));
    stage::Scene* scene = stage::Scene::create();
    h.board = MapLayer::create(kLevel, nullptr, createLevelWorld());
    if (h.board) {
        h.recorder = board_test::RecordingBoardDelegate();
        h.board->setDelegate(&h.recorder);
        scene->addChild(h.board);
        show(scene);
        if (h.untilPlayable(600)) {
            for (const stage::Vec2 aim : {stage::Vec2{360, 1000}, stage::Vec2{100, 700}}) {
                h.shoot(aim);
                h.frames(2);
                static_cast<void>(h.untilSettled(300));
            }
        }
    }
    h.board = nullptr;
    show(stage::Scene::create());
    return 0;
}
