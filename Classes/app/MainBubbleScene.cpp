#include "app/MainBubbleScene.h"

// SCAFFOLD: replaced by its owner.

MainBubbleScene* MainBubbleScene::create() {
    return stage::createAutoreleased<MainBubbleScene>();
}

bool MainBubbleScene::init() {
    return Layer::init();
}

stage::Scene* MainBubbleScene::scene(int) {
    return nullptr;
}
void MainBubbleScene::removeThisNode(int, stage::Node*) {}
