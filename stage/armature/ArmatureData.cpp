/*
 * Finds bones and movements by name with a linear search and collects the pictures that the
 * displays use.
 */
#include "stage/armature/ArmatureData.h"

#include <algorithm>

namespace stage {

int ArmatureData::findBone(const std::string& boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into movements and ends with any change that moves its elements.
const MovementData* ArmatureData::findMovement(const std::string& movementName) const {
    for (const MovementData& m : movements) {
        if (m.name == movementName) {
            return &m;
        }
    }
    return nullptr;
}

std::vector<std::string> ArmatureData::referencedFiles() const {
    std::vector<std::string> files;
    for (const BoneData& bone : bones) {
        for (const DisplayData& display : bone.displays) {
            // Slots without a picture are left out; searching the result itself keeps the order of
            // first use.
            if (!display.picture.empty() &&
                std::find(files.begin(), files.end(), display.picture) == files.end()) {
                files.push_back(display.picture);
            }
        }
    }
    return files;
}

} // namespace stage
