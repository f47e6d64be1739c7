// Every animation file in the resource folder: it loads, its pictures resolve, and every movement
// reports a movement event, which the game waits for before it moves on or lets a node go.

#include "ResourceFolder.h"
#include "stage/armature/Armature.h"
#include "stage/armature/ArmatureAnimation.h"
#include "stage/armature/ArmatureFileReader.h"

#include <set>

namespace asset_check {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The animation files: ExportJson files that declare the armature format (layouts share the
/// extension and are checked with the layouts).
std::vector<std::string> animationFiles() {
    std::vector<std::string> files;
    for (const std::string& path : filesEndingIn(".ExportJson")) {
        if (readText(path).find(stage::kArmatureFileFormat) != std::string::npos) {
            files.push_back(path);
        }
    }
    return files;
}

using AnimationFilesTest = ResourceTest;

TEST_F(AnimationFilesTest, EveryFileLoadsAndEveryPictureItNamesDecodes) {
    const std::vector<std::string> files = animationFiles();
    ASSERT_FALSE(files.empty()) << "no animation files in " << resourceFolder();
    std::set<std::string> armatureNames;
    for (const std::string& file : files) {
        std::vector<stage::ArmatureData> armatures;
        std::string error;
        ASSERT_TRUE(stage::readArmatureFile(readText(file), armatures, error)) << file << ": " << error;
        EXPECT_TRUE(stage::ArmatureDataManager::getInstance().addArmatureFileInfo(file)) << file;
        for (const stage::ArmatureData& armature : armatures) {
            EXPECT_TRUE(armatureNames.insert(armature.name).second)
                << file << ": armature \"" << armature.name << "\" is defined by another file too";
            EXPECT_FALSE(armature.movements.empty())
                << file << ": \"" << armature.name << "\" has no movement";
            for (const stage::BoneData& bone : armature.bones) {
                for (const stage::DisplayData& display : bone.displays) {
                    if (!display.picture.empty()) {
                        EXPECT_TRUE(pictureLoads(display.picture))
                            << file << ", bone \"" << bone.name << "\": picture " << display.picture;
                    }
                }
            }
        }
    }
}

TEST_F(AnimationFilesTest, EveryMovementReportsAMovementEventWithinItsLength) {
    for (const std::string& file : animationFiles()) {
        ASSERT_TRUE(stage::ArmatureDataManager::getInstance().addArmatureFileInfo(file)) << file;
    }
    for (const std::string& name : stage::ArmatureDataManager::getInstance().getArmatureNames()) {
        const stage::ArmatureData* data = stage::ArmatureDataManager::getInstance().getArmatureData(name);
        ASSERT_NE(data, nullptr) << name;
        for (const stage::MovementData& movement : data->movements) {
            stage::Armature* armature = stage::Armature::create(name);
            ASSERT_NE(armature, nullptr) << name;
            int events = 0;
            armature->getAnimation()->setMovementEventCallFunc(
                [&events](stage::Armature*, stage::MovementEventType, const std::string&) { ++events; });
            armature->getAnimation()->play(movement.name);
            const int frames = movement.blendFrames + movement.durationFrames + 2;
            for (int i = 0; i < frames && events == 0; ++i) {
                armature->update(kFrame);
            }
            EXPECT_GT(events, 0) << name << ": movement \"" << movement.name
                                 << "\" reports no movement event";
        }
    }
}

// The game lets a removed bubble, booster or furball go at the first movement event of its removal,
// which comes when the blend-in ends: the blend is the pop the player sees, so it has to be long
// enough to be seen and short enough not to hold up the next shot.
TEST_F(AnimationFilesTest, RemovalsPopForAFifthToTwoFifthsOfASecond) {
    int removals = 0;
    for (const std::string& file : animationFiles()) {
        std::vector<stage::ArmatureData> armatures;
        std::string error;
        ASSERT_TRUE(stage::readArmatureFile(readText(file), armatures, error)) << file << ": " << error;
        for (const stage::ArmatureData& armature : armatures) {
            for (const stage::MovementData& movement : armature.movements) {
                const std::string suffix = "_Remove";
                if (movement.name.size() < suffix.size() ||
                    movement.name.compare(movement.name.size() - suffix.size(), suffix.size(), suffix) != 0) {
                    continue;
                }
                ++removals;
                const float seconds = static_cast<float>(movement.blendFrames) / movement.frameRate;
                EXPECT_GE(seconds, 0.2f) << movement.name;
                EXPECT_LE(seconds, 0.4f) << movement.name;
                bool fadesOut = false;
                for (const stage::BoneTrack& track : movement.tracks) {
                    const stage::BoneKeyframe& first = track.keyframes.front();
                    fadesOut = fadesOut || (first.frame == 0 && first.pose.opacity == 0.0f);
                }
                EXPECT_TRUE(fadesOut) << movement.name << " does not fade out";
            }
        }
    }
    EXPECT_GT(removals, 0);
}

} // namespace
} // namespace asset_check
