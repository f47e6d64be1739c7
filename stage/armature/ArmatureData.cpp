#include "stage/armature/ArmatureData.h"

namespace stage {

int ArmatureData::findBone(const std::string& boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const MovementData* ArmatureData::findMovement(const std::string& movementName) const {
    for (const MovementData& m : movements) {
        if (m.name == movementName) {
            return &m;
        }
    }
    return nullptr;
}

} // namespace stage
