/*
 * Looks up the level controller and the menu layer by tag afresh on each call, keeping no pointer
 * between calls. A missing scene or child, or a controller of another type, gives null.
 */
#include "ui/OfferTargets.h"

#include "data/Scenes.h"
#include "level/GameBubbleshooterLayer.h"
#include "stage/Director.h"
#include "stage/Scene.h"

GameBubbleshooterLayer* runningLevelController() {
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    stage::Node* level = scene ? scene->getChildByTag(kGameBubbleSceneTag) : nullptr;
    return level ? dynamic_cast<GameBubbleshooterLayer*>(level->getChildByTag(kLevelControllerTag)) : nullptr;
}

stage::Node* runningMenuLayer() {
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    return scene ? scene->getChildByTag(kMainBubbleSceneTag) : nullptr;
}
