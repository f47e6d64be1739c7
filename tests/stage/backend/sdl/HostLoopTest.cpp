/*
 * Checks the host loop in headless runs: how many frames it steps, how long each step is, when it
 * stops and which exit status it returns. A run has a fixed order: install the backend, create a
 * scene, hand it to the director, then enter the loop. The director is shared by the whole process
 * and is reset after each test.
 */
#include "stage/backend/sdl/HostLoop.h"

#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/Scheduler.h"
#include "stage/backend/sdl/SdlBackend.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

class HostLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so tests do not find each other's screenshots.
        folder_ =
            fs::temp_directory_path() /
            ("stage-host-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder_);
        stage::setLogSink([](stage::LogLevel, const std::string&, const std::string&) {});
    }
    void TearDown() override {
        stage::setLogSink({});
        // The scheduled update in runHeadless holds a pointer to this fixture, so no scene may go
        // on running once the test is over.
        stage::Director::getInstance().reset();
        fs::remove_all(folder_);
    }

    // Runs a headless scene with a counting update; returns the exit status.
    int runHeadless(stage::HostOptions options) {
        options.headless = true;
        options.screenSize = {60, 80};
        EXPECT_TRUE(stage::installSdlBackend(options, "test"));
        stage::Scene* scene = stage::Scene::create();
        scene->schedule(
            [this](float dt) {
                ++updates_;
                elapsed_ += dt;
            },
            "count");
        stage::Director::getInstance().runWithScene(scene);
        return stage::runHostLoop(options);
    }

    fs::path folder_;
    int updates_ = 0;
    float elapsed_ = 0;
};

TEST_F(HostLoopTest, HeadlessRunsStepByTheAnimationIntervalAndSaveTheLastFrame) {
    stage::HostOptions options;
    options.frames = 30;
    options.screenshotPath = (folder_ / "last.png").string();
    EXPECT_EQ(runHeadless(options), 0);
    EXPECT_EQ(stage::Director::getInstance().getTotalFrames(), 30u);
    EXPECT_EQ(updates_, 30);
    // 30 / 60 = 0.5 s. Steps measured by the clock would give a sum that depends on the machine.
    EXPECT_NEAR(elapsed_, 0.5f, 1e-4f); // 30 steps of 1/60 s, however fast the machine is
    EXPECT_TRUE(fs::exists(options.screenshotPath));
}

TEST_F(HostLoopTest, WithoutAFrameCountAHeadlessRunStopsOnItsOwn) {
    EXPECT_EQ(runHeadless({}), 0);
    EXPECT_EQ(updates_, stage::HostOptions::kDefaultHeadlessFrames);
}

TEST_F(HostLoopTest, EndingTheDirectorStopsTheLoop) {
    stage::HostOptions options;
    options.frames = 1000;
    options.headless = true;
    options.screenSize = {60, 80};
    ASSERT_TRUE(stage::installSdlBackend(options, "test"));
    stage::Scene* scene = stage::Scene::create();
    // At 1/60 s a frame, 0.1 s is reached after about 6 frames. The limit of 10 below leaves some
    // room and is still far from the 1000 frames asked for, so it must be end() that stopped the
    // loop.
    scene->scheduleOnce([](float) { stage::Director::getInstance().end(); }, "quit", 0.1f);
    stage::Director::getInstance().runWithScene(scene);
    EXPECT_EQ(stage::runHostLoop(options), 0);
    EXPECT_LT(stage::Director::getInstance().getTotalFrames(), 10u);
}

TEST_F(HostLoopTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    stage::HostOptions options;
    options.frames = 2;
    // The folder in the middle of this path is never created, so the file cannot be opened for
    // writing. The frames themselves run, and the status of 1 comes from the screenshot.
    options.screenshotPath = (folder_ / "missing-folder" / "last.png").string();
    EXPECT_EQ(runHeadless(options), 1);
}

TEST_F(HostLoopTest, RunningWithoutABackendFails) {
    EXPECT_EQ(stage::runHostLoop({}), 1);
}

} // namespace
