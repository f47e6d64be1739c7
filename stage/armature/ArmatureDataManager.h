#pragma once
// Knows every registered animation file and the armatures they define. Definitions are shared
// with the armatures made from them, so forgetting a file never pulls data from under a running
// animation.

#include "stage/armature/ArmatureData.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace stage {

/// The process-wide registry of armature definitions.
class ArmatureDataManager {
public:
    static ArmatureDataManager& getInstance();
    ArmatureDataManager(const ArmatureDataManager&) = delete;
    ArmatureDataManager& operator=(const ArmatureDataManager&) = delete;

    /// Loads an animation file (found through FileUtils); registering a file twice is harmless.
    /// False (and one log line naming the file and the problem) when it is missing or malformed;
    /// a rejected file registers nothing and is read again by the next call.
    [[nodiscard]] bool addArmatureFileInfo(const std::string& path);
    /// True when path was registered successfully.
    bool isFileRegistered(const std::string& path) const;
    /// The definition named name, or null.
    const ArmatureData* getArmatureData(const std::string& name) const;
    /// The definition named name, shared, or null (what an armature keeps while it lives).
    std::shared_ptr<const ArmatureData> findArmatureData(const std::string& name) const;
    /// Registers, under name, an armature of one bone showing picture and no movements: what stands
    /// in for an armature whose file is missing or was refused. Does nothing when name is already
    /// registered; false then, true when the stand-in was registered.
    bool addStillArmature(const std::string& name, const std::string& picture);
    /// The names of every registered armature, sorted.
    std::vector<std::string> getArmatureNames() const;
    /// Forgets every file and definition; armatures made before keep theirs.
    void clear();

private:
    ArmatureDataManager() = default;

    std::set<std::string> files_;
    std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
    std::map<std::string, std::string> fileOfArmature_;
};

} // namespace stage
