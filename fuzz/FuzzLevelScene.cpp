// The level scene built from a damaged resource: the bytes become the level's head-up display
// layout when they say they are a layout, and otherwise both the red bubbles' and the goal stars'
// animation file. The level (three shots, a goal it cannot reach) is opened, its stars are
// launched and its shots fired; it must come to its end (the out-of-shots offer or later) without a fault.

#include "level/LevelAssets.h"
#include "stage/armature/ArmatureDataManager.h"
#include "stage/ui/LayoutReader.h"
#include "support/LevelHarness.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kLayout = "UI/Game_UI.ExportJson";
constexpr const char* kAnimations[] = {"Bubble/hong/hong.ExportJson",
                                       "UI/GoalPic/GoalStar/GoalStar.ExportJson"};

struct Scene {
    board_test::LevelHarness harness;
    std::string layout;
    std::string animations[2];
};

std::string shipped(const std::string& relative) {
    std::ifstream in(board_test::LevelHarness::resourcesDir() + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The harness, the game's resources and the shipped texts are set up once for the process.
Scene& scene() {
    static Scene* s = [] {
        stage::setLogSink([](stage::LogLevel, const std::string&, const std::string&) {});
        auto* made = new Scene();
        made->layout = shipped(kLayout);
        for (std::size_t k = 0; k < 2; ++k) {
            made->animations[k] = shipped(kAnimations[k]);
        }
        return made;
    }();
    return *s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Scene& s = scene();
    board_test::LevelHarness& h = s.harness;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool layout = bytes.find("quellmoor-layout") != std::string::npos;
    h.writeFile(kLayout, layout ? bytes : s.layout);
    for (std::size_t k = 0; k < 2; ++k) {
        h.writeFile(kAnimations[k], layout ? s.animations[k] : bytes);
    }
    stage::LayoutReader::getInstance().purge();
    stage::ArmatureDataManager::getInstance().clear();
    static_cast<void>(preloadLevelAssets()); // a refused file has been named

    const board_test::LevelBuilder level = board_test::LevelBuilder()
                                               .row(0, "hong hong lan lan hong hong lan lan hong hong lan")
                                               .row(1, "lan hong hong lan lan hong hong lan lan hong")
                                               .goal(1, 50, "hong")
                                               .stars(10, 20, 30)
                                               .ballNumber(3)
                                               .shots({"hong", "lan"});
    if (h.open(level) && h.untilPlayable(900)) {
        h.dismissTutorial();
        h.controller->addBigBubbleScore(40, {100, 100}); // the three stars fly
        for (const stage::Vec2 aim : {stage::Vec2{360, 1100}, stage::Vec2{120, 900}, stage::Vec2{600, 900}}) {
            h.tap(aim);
            static_cast<void>(h.untilSettled(600));
        }
        const bool ended = h.runUntil([&] { return h.controller->getPhase() >= LevelPhase::Offering; }, 1200);
        if (!ended) {
            std::abort(); // three shots and no end: the level would never end
        }
    }
    h.controller = nullptr;
    h.board = nullptr;
    stage::Director::getInstance().replaceScene(stage::Scene::create());
    h.frames(1);
    return 0;
}
