/*
 * Tears down the shared data objects one after another, the level data first and the UI
 * configuration last. Code that asks for the level data after its step here gets a new, empty
 * object that outlives the call.
 */
#include "data/SharedGameData.h"

#include "data/BubbleData.h"
#include "data/DownData.h"
#include "data/GlobalData.h"
#include "data/LevelData.h"
#include "data/LevelMapData.h"
#include "data/SoundControl.h"
#include "data/UiConfig.h"
#include "data/UpData.h"
#include "profile/UserData.h"
#include "stage/physics/ShapeCache.h"

void destroySharedGameData() {
    LevelData::destroyInstance();
    stage::ShapeCache::getInstance().reset();
    UpData::destroyInstance();
    SoundControl::destroyInstance();
    UserData::destroyInstance();
    GlobalData::destroyInstance();
    DownData::destroyInstance();
    BubbleData::destroyInstance();
    LevelMapData::destroyInstance();
    UiConfig::destroyInstance();
}
