#pragma once
// A running scene on the null backend with the armature fixtures in the search path, and a record
// of what was logged.

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/armature/Armature.h"
#include "stage/backend/null/NullBackend.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace armature_test {

inline const char* fixturesFolder() {
    return QUELLMOOR_SOURCE_DIR "/tests/stage/armature/fixtures";
}

class ArmatureFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<stage::NullBackend>();
        backend_ = backend.get();
        stage::Director::getInstance().setBackend(std::move(backend));
        savedSearchPaths_ = stage::FileUtils::getInstance().getSearchPaths();
        stage::FileUtils::getInstance().setSearchPaths({fixturesFolder()});
        stage::setLogSink([this](stage::LogLevel, const std::string& tag, const std::string& message) {
            logs.push_back(tag + ": " + message);
        });
        scene = stage::Scene::create();
        stage::Director::getInstance().runWithScene(scene);
    }

    void TearDown() override {
        stage::ArmatureDataManager::getInstance().clear();
        stage::Director::getInstance().reset();
        stage::setLogSink({});
        stage::FileUtils::getInstance().setSearchPaths(savedSearchPaths_);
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

    stage::NullBackend& backend() { return *backend_; }

    std::vector<std::string> logs;
    stage::Scene* scene = nullptr;
    int frame = 0;

private:
    stage::NullBackend* backend_ = nullptr;
    std::vector<std::string> savedSearchPaths_;
};

} // namespace armature_test
