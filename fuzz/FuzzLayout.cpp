// A layout file on any bytes: read, its widget tree built (pictures looked up, texts rasterised)
// and put on stage, and each of its actions played for a few frames.

#include "FuzzFiles.h"
#include "stage/Director.h"
#include "stage/ReleasePool.h"
#include "stage/Scene.h"
#include "stage/ui/LayoutActionManager.h"
#include "stage/ui/LayoutReader.h"

namespace {

stage::Scene& stageScene() {
    static stage::Scene* scene = [] {
        stage::Director& director = stage::Director::getInstance();
        director.runWithScene(stage::Scene::create());
        director.mainLoopWithDelta(0.0f);
        return director.getRunningScene();
    }();
    return *scene;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    stage::Scene& scene = stageScene();
    const std::string path = fuzz::writeScratchFile("UI/layout.ExportJson", data, size);
    stage::LayoutReader& reader = stage::LayoutReader::getInstance();
    reader.purge();
    if (stage::Widget* root = reader.widgetFromFile(path)) {
        scene.addChild(root);
        for (const stage::LayoutActionData& action : reader.loadLayout(path)->actions) {
            static_cast<void>(stage::LayoutActionManager::getInstance().playAction(path, action.name));
        }
        for (float dt : {1.0f / 60, 0.5f, 2.0f}) {
            stage::Director::getInstance().mainLoopWithDelta(dt);
        }
        root->removeFromParent();
    }
    stage::LayoutActionManager::getInstance().purge();
    stage::ReleasePool::current().drain();
    return 0;
}
