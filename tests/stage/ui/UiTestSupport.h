#pragma once
// A running scene on the null backend with the layout fixtures (and the default font) in the
// search path, a record of what was logged, and fingers to touch the screen with (TouchSender).

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/backend/null/NullBackend.h"
#include "stage/ui/LayoutActionManager.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/TouchGroup.h"
#include "support/TouchSender.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ui_test {

inline const char* fixturesFolder() {
    return QUELLMOOR_SOURCE_DIR "/tests/stage/ui/fixtures";
}

/// A folder holding fonts/DejaVuSans.ttf, where the labels look for their default font.
inline std::string fontFolder() {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(::testing::TempDir()) / "ui_test_fonts";
    fs::path font = folder / "fonts" / "DejaVuSans.ttf";
    if (!fs::exists(font)) {
        fs::create_directories(font.parent_path());
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", font,
                      fs::copy_options::skip_existing);
    }
    return folder.string();
}

class UiFixture : public ::testing::Test, protected testsupport::TouchSender {
protected:
    void SetUp() override {
        auto backend = std::make_unique<stage::NullBackend>();
        backend_ = backend.get();
        stage::Director::getInstance().setBackend(std::move(backend));
        savedSearchPaths_ = stage::FileUtils::getInstance().getSearchPaths();
        stage::FileUtils::getInstance().setSearchPaths({fixturesFolder(), fontFolder()});
        stage::setLogSink([this](stage::LogLevel, const std::string& tag, const std::string& message) {
            logs.push_back(tag + ": " + message);
        });
        scene = stage::Scene::create();
        stage::Director::getInstance().runWithScene(scene);
    }

    void TearDown() override {
        stage::LayoutActionManager::getInstance().purge();
        stage::LayoutReader::getInstance().purge();
        stage::Director::getInstance().reset();
        stage::setLogSink({});
        stage::FileUtils::getInstance().setSearchPaths(savedSearchPaths_);
    }

    /// A touch group on stage holding the example layout.
    stage::TouchGroup* exampleOnStage() {
        stage::TouchGroup* group = stage::TouchGroup::create();
        stage::Widget* layout = stage::LayoutReader::getInstance().widgetFromFile("UI/Demo_UI.ExportJson");
        EXPECT_NE(layout, nullptr);
        if (layout) {
            group->addWidget(layout);
        }
        scene->addChild(group);
        return group;
    }

    /// Runs frames of 1/60 s.
    void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            stage::Director::getInstance().mainLoopWithDelta(1.0f / 60.0f);
        }
    }

    stage::NullBackend& backend() { return *backend_; }

    std::vector<std::string> logs;
    stage::Scene* scene = nullptr;

private:
    stage::NullBackend* backend_ = nullptr;
    std::vector<std::string> savedSearchPaths_;
};

/// Records a widget's touch events as "name:Began" and so on.
class TouchLog {
public:
    void watch(stage::Widget* widget) {
        widget->setTouchEventCallback([this](stage::Widget* sender, stage::WidgetTouchEvent event) {
            static const char* const kNames[] = {"Began", "Moved", "Ended", "Cancelled"};
            entries.push_back(sender->getName() + ":" + kNames[static_cast<int>(event)]);
        });
    }
    std::vector<std::string> entries;
};

} // namespace ui_test
