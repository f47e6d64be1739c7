// An animation file on any bytes: read, registered, and every armature it defines made and played
// through each of its movements for a few frames, as the board and the dialogs do.

#include "FuzzFiles.h"
#include "stage/ReleasePool.h"
#include "stage/armature/Armature.h"
#include "stage/armature/ArmatureAnimation.h"
#include "stage/armature/ArmatureDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    const std::string path = fuzz::writeScratchFile("anim/anim.ExportJson", data, size);
    stage::ArmatureDataManager& manager = stage::ArmatureDataManager::getInstance();
    manager.clear();
    if (!manager.addArmatureFileInfo(path)) {
        return 0;
    }
    for (const std::string& name : manager.getArmatureNames()) {
        stage::Armature* armature = stage::Armature::create(name);
        if (!armature) {
            continue;
        }
        stage::ArmatureAnimation& animation = *armature->getAnimation();
        for (const std::string& movement : animation.getMovementNames()) {
            animation.play(movement);
            for (float dt : {0.0f, 1.0f / 60, 0.5f, 3.0f}) {
                armature->update(dt);
                static_cast<void>(armature->getBoundingBox());
            }
        }
    }
    stage::ReleasePool::current().drain();
    return 0;
}
