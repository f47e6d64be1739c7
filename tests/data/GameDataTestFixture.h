#pragma once
// A clean world for game-data tests: the null backend, a settings store in a fresh temporary folder,
// resources searched in that folder first and then in the fixtures, a clock the test drives, a
// recording host bridge, captured analytics and log lines, and fresh process-wide game objects.

#include "bridge/Analytics.h"
#include "bridge/OpJni.h"
#include "bridge/RecordingBridge.h"
#include "data/SharedGameData.h"
#include "stage/Clock.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/UserDefault.h"
#include "stage/backend/null/NullBackend.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class GameDataTestFixture : public ::testing::Test {
protected:
    static std::string fixturesDir() { return QUELLMOOR_SOURCE_DIR "/tests/data/fixtures"; }
    static std::string resourcesDir() { return QUELLMOOR_BINARY_DIR "/Resources"; }

    void SetUp() override {
        auto backend = std::make_unique<stage::NullBackend>();
        audio_ = &backend->nullAudio();
        stage::Director::getInstance().setBackend(std::move(backend));

        char pattern[] = "/tmp/quellmoor-data-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        tempDir_ = pattern;
        savedSearchPaths_ = stage::FileUtils::getInstance().getSearchPaths();
        useSearchPaths({tempDir_, fixturesDir()});
        stage::UserDefault::getInstance().setFilePath(tempDir_ + "/UserDefault.json");

        clock_.set(1'000'000);
        stage::setCurrentClock(&clock_);
        auto bridge = std::make_unique<RecordingBridge>();
        host_ = bridge.get();
        OpJni::setBridge(std::move(bridge));
        Analytics::setListener([this](const AnalyticsRecord& record) { analytics_.push_back(record); });
        stage::setLogSink([this](stage::LogLevel level, const std::string& tag, const std::string& message) {
            if (level >= stage::LogLevel::Warning) {
                warnings_.push_back("[" + tag + "] " + message);
            }
        });
        destroySharedGameData();
    }

    void TearDown() override {
        destroySharedGameData();
        stage::setLogSink({});
        Analytics::setListener({});
        OpJni::setBridge(nullptr);
        stage::setCurrentClock(nullptr);
        stage::NotificationCenter::getInstance().clear();
        stage::Director::getInstance().reset();
        stage::FileUtils::getInstance().setSearchPaths(savedSearchPaths_);
        stage::UserDefault::getInstance().setFilePath(tempDir_ + "/gone.json");
        std::filesystem::remove_all(tempDir_);
    }

    /// Searches resources in folders, in order.
    static void useSearchPaths(const std::vector<std::string>& folders) {
        stage::FileUtils::getInstance().setSearchPaths(folders);
    }

    /// Writes text to relativePath under the temporary folder (searched first).
    void writeFile(const std::string& relativePath, const std::string& text) const {
        std::filesystem::path path = std::filesystem::path(tempDir_) / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    void removeFile(const std::string& relativePath) const {
        std::filesystem::remove(std::filesystem::path(tempDir_) / relativePath);
    }

    /// Warnings logged so far that contain text.
    int warningsContaining(const std::string& text) const {
        return static_cast<int>(
            std::count_if(warnings_.begin(), warnings_.end(),
                          [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    /// The audio calls so far that start with call and end with fileSuffix.
    int audioCalls(const std::string& call, const std::string& fileSuffix = "") const {
        return static_cast<int>(
            std::count_if(audio_->calls().begin(), audio_->calls().end(), [&](const std::string& line) {
                const std::string head = call + (fileSuffix.empty() ? "" : " ");
                return line.rfind(head, 0) == 0 && line.size() >= fileSuffix.size() &&
                       line.compare(line.size() - fileSuffix.size(), fileSuffix.size(), fileSuffix) == 0;
            }));
    }

    std::string tempDir_;
    std::vector<std::string> savedSearchPaths_;
    stage::ManualClock clock_;
    stage::NullAudio* audio_ = nullptr;
    RecordingBridge* host_ = nullptr;
    std::vector<AnalyticsRecord> analytics_;
    std::vector<std::string> warnings_;
};
