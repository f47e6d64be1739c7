/*
 * Reads animation files into shared, read-only armature definitions and looks them up by armature
 * name. A file's text is read, parsed whole and then stored definition by definition; its path is
 * recorded last, so a file that fails on the way changes none of the maps. Loading fills three
 * members together: the known paths, the definitions, and which file each name came from. A still
 * armature enters only the definitions.
 */
#include "stage/armature/ArmatureDataManager.h"

#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/armature/ArmatureFileReader.h"

namespace stage {

ArmatureDataManager& ArmatureDataManager::getInstance() {
    static ArmatureDataManager instance;
    return instance;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    // A known path is not read again, even if a later file has replaced its armatures: after A and
    // then B define the same name, adding A once more returns true and B's definition stays.
    if (files_.count(path)) {
        return true;
    }
    std::string text;
    std::string why;
    if (!FileUtils::getInstance().readFileQuietly(path, text, why)) {
        STAGE_LOG_WARN("armature", "%s: animation file %s", path.c_str(), why.c_str());
        return false;
    }
    std::vector<ArmatureData> definitions;
    std::string error;
    if (!readArmatureFile(text, definitions, error)) {
        STAGE_LOG_WARN("armature", "%s: not a valid animation file: %s", path.c_str(), error.c_str());
        return false;
    }
    for (ArmatureData& definition : definitions) {
        // Copied because the definition is moved from below, while both maps still need the name.
        std::string name = definition.name;
        auto previous = fileOfArmature_.find(name);
        if (previous != fileOfArmature_.end()) {
            // Two files naming the same armature is an authoring slip; the newer one wins, as a
            // re-exported file should.
            STAGE_LOG_WARN("armature", "%s: armature \"%s\" replaces the one from %s", path.c_str(),
                           name.c_str(), previous->second.c_str());
        }
        armatures_[name] = std::make_shared<const ArmatureData>(std::move(definition));
        fileOfArmature_[name] = path;
    }
    files_.insert(path);
    return true;
}

bool ArmatureDataManager::isFileRegistered(const std::string& path) const {
    return files_.count(path) > 0;
}

const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    return findArmatureData(name).get();
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::findArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

bool ArmatureDataManager::addStillArmature(const std::string& name, const std::string& picture) {
    if (armatures_.count(name) != 0) {
        return false;
    }
    auto still = std::make_shared<ArmatureData>();
    still->name = name;
    BoneData body;
    body.name = "body";
    body.displays.push_back(DisplayData{picture, {}, {0.5f, 0.5f}});
    still->bones.push_back(std::move(body));
    armatures_[name] = std::move(still);
    return true;
}

std::vector<std::string> ArmatureDataManager::getArmatureNames() const {
    std::vector<std::string> names;
    names.reserve(armatures_.size());
    for (const auto& [name, data] : armatures_) {
        names.push_back(name);
    }
    return names;
}

void ArmatureDataManager::clear() {
    files_.clear();
    armatures_.clear();
    fileOfArmature_.clear();
}

} // namespace stage
