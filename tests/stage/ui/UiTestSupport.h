#pragma once
// A running scene on the null backend with the layout fixtures (and the default font) in the
// search path, a record of what was logged, and fingers to touch the screen with (TouchSender).

#include "stage/Director.h"
#include "stage/ui/LayoutActionManager.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/TouchGroup.h"
#include "support/SceneWithFilesFixture.h"
#include "support/TouchSender.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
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
        // Test processes run side by side: copy under a name of this process's own and rename, so
        // that no process ever sees a half-copied font.
        fs::create_directories(font.parent_path());
        fs::path partial = font;
        partial += "." + std::to_string(::getpid());
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", partial,
                      fs::copy_options::overwrite_existing);
        fs::rename(partial, font);
    }
    return folder.string();
}

class UiFixture : public testsupport::SceneWithFilesFixture, protected testsupport::TouchSender {
protected:
    UiFixture() : SceneWithFilesFixture({fixturesFolder(), fontFolder()}) {}

    void TearDown() override {
        stage::LayoutActionManager::getInstance().purge();
        stage::LayoutReader::getInstance().purge();
        SceneWithFilesFixture::TearDown();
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
