// The makers of data/Scenes.h: the shell's loading and menu scenes.

#include "data/Scenes.h"

#include "app/LoadLevelLayer.h"
#include "app/MainBubbleScene.h"

stage::Scene* makeLoadingScene() {
    return LoadLevelLayer::scene();
}

stage::Scene* makeMenuScene(int firstScreen) {
    return MainBubbleScene::scene(firstScreen);
}
