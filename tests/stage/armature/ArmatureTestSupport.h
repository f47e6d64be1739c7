#pragma once
// A running scene on the null backend with the armature fixtures in the search path, and a record
// of what was logged.

#include "stage/Director.h"
#include "stage/armature/Armature.h"
#include "support/SceneWithFilesFixture.h"

#include <gtest/gtest.h>

namespace armature_test {

inline const char* fixturesFolder() {
    return QUELLMOOR_SOURCE_DIR "/tests/stage/armature/fixtures";
}

class ArmatureFixture : public testsupport::SceneWithFilesFixture {
protected:
    ArmatureFixture() : SceneWithFilesFixture({fixturesFolder()}) {}

    void TearDown() override {
        stage::ArmatureDataManager::getInstance().clear();
        SceneWithFilesFixture::TearDown();
    }

    /// The armature named name from the example file, added to the scene.
    stage::Armature* armatureOnStage(const std::string& name) {
        EXPECT_TRUE(stage::ArmatureDataManager::getInstance().addArmatureFileInfo("star/star.ExportJson"));
        stage::Armature* armature = stage::Armature::create(name);
        if (armature) {
            scene->addChild(armature);
        }
        return armature;
    }

    /// Runs frames of 1/60 s; frame numbers count from 1 over the whole test.
    void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            stage::Director::getInstance().mainLoopWithDelta(1.0f / 60.0f);
        }
    }

    int frame = 0;
};

} // namespace armature_test
