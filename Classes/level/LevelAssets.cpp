/*
 * Fills the bubble, tile and cover tables, then gathers the animation paths they name together
 * with a fixed list of board effects and registers them all with the armature manager. The tables
 * must be filled before their paths are read. Paths are collected in a local list, so the tables
 * stay unchanged.
 */
#include "level/LevelAssets.h"

#include "data/BubbleData.h"
#include "data/DownData.h"
#include "data/UpData.h"
#include "stage/armature/ArmatureDataManager.h"

#include <string>
#include <vector>

namespace {

// The board's own animation files, in the order the loading step registers them.
constexpr const char* kBoardAnimations[] = {
    "MaoQiu/maoqiu_hong/maoqiu_hong.ExportJson",
    "MaoQiu/maoqiu_huang/maoqiu_huang.ExportJson",
    "MaoQiu/maoqiu_lan/maoqiu_lan.ExportJson",
    "Skill/fireball/fireball.ExportJson",
    "Skill/zhadan/zhadan.ExportJson",
    "Skill/caiqiu/caiqiu.ExportJson",
    "Skill/tube/tube.ExportJson",
    "Skill/ballRound/ballRound.ExportJson",
    "Skill/shandianEnd/shandianEnd.ExportJson",
    "Skill/glowEnd/glowEnd.ExportJson",
    "lightball/lightball.ExportJson",
    "coin/coin.ExportJson",
};

} // namespace

bool preloadLevelAssets() {
    BubbleData::SharedBubbleDate()->initData();
    DownData::SharedDownDate()->initData();
    UpData::SharedUpDate()->initData();
    std::vector<std::string> files = BubbleData::SharedBubbleDate()->getArmatureFilePaths();
    for (const std::string& f : DownData::SharedDownDate()->getArmatureFilePaths()) {
        files.push_back(f);
    }
    for (const std::string& f : UpData::SharedUpDate()->getArmatureFilePaths()) {
        files.push_back(f);
    }
    for (const char* f : kBoardAnimations) {
        files.emplace_back(f);
    }
    bool all = true;
    stage::ArmatureDataManager& animations = stage::ArmatureDataManager::getInstance();
    for (const std::string& f : files) {
        // The call stands left of the && so that it runs for every file; the other way round, the
        // first failure would skip all the files after it.
        all = animations.addArmatureFileInfo(f) && all;
    }
    return all;
}
