#pragma once
// A test fixture for the framework's file-driven parts: the null backend running an empty scene,
// the test's folders as the only search paths, and every log line kept as "tag: message". The
// search paths and the log are put back afterwards.

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/backend/null/NullBackend.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

/// Runs an empty scene on a NullBackend with searchPaths as the resource folders.
class SceneWithFilesFixture : public ::testing::Test {
protected:
    /// searchPaths are used, in order, from SetUp to TearDown.
    explicit SceneWithFilesFixture(std::vector<std::string> searchPaths)
        : searchPaths_(std::move(searchPaths)) {}

    void SetUp() override {
        auto backend = std::make_unique<stage::NullBackend>();
        backend_ = backend.get();
        stage::Director::getInstance().setBackend(std::move(backend));
        savedSearchPaths_ = stage::FileUtils::getInstance().getSearchPaths();
        stage::FileUtils::getInstance().setSearchPaths(searchPaths_);
        stage::setLogSink([this](stage::LogLevel, const std::string& tag, const std::string& message) {
            logs.push_back(tag + ": " + message);
        });
        scene = stage::Scene::create();
        stage::Director::getInstance().runWithScene(scene);
    }

    void TearDown() override {
        stage::Director::getInstance().reset();
        stage::setLogSink({});
        stage::FileUtils::getInstance().setSearchPaths(savedSearchPaths_);
    }

    /// The backend the scene runs on (what it drew, the fingers queued for it).
    stage::NullBackend& backend() { return *backend_; }

    /// Every line logged since SetUp, as "tag: message".
    std::vector<std::string> logs;
    /// The running scene.
    stage::Scene* scene = nullptr;

private:
    std::vector<std::string> searchPaths_;
    std::vector<std::string> savedSearchPaths_;
    stage::NullBackend* backend_ = nullptr;
};

} // namespace testsupport
