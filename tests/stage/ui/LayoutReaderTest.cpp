/*
 * Runs LayoutReader on files and checks the live widgets it builds, their properties and what it
 * logs when something is wrong. The reader is one shared instance that keeps a file it could
 * parse, so a later call for the same path builds a new tree without reading again until purge.
 * Tests that need other content write a copy into the temporary folder. The teardown deletes that
 * copy and empties the shared cache, so that no test builds from what another one left behind.
 */
#include "UiTestSupport.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/Button.h"
#include "stage/ui/CheckBox.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LoadingBar.h"
#include "stage/ui/Panel.h"
#include "stage/ui/Slider.h"
#include "stage/ui/TextLabel.h"
#include "support/SourceTreeText.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using stage::LayoutReader;
using ui_test::UiFixture;

class LayoutReaderTest : public UiFixture {
protected:
    LayoutReader& reader() { return LayoutReader::getInstance(); }

    // Removing a copy that was never written merely fails, and the result is ignored, so tests
    // without a copy pass through here too. The base teardown then purges the reader and the
    // action manager.
    void TearDown() override {
        std::remove(copyPath().c_str());
        UiFixture::TearDown();
    }

    // One file per test process: ctest runs the tests of this program side by side.
    static std::string copyPath() {
        return ::testing::TempDir() + "Copy_UI." + std::to_string(::getpid()) + ".ExportJson";
    }
    // The unnamed stream is closed, and so flushed, at the end of the statement, so the text is in
    // the file before the reader opens it. An earlier copy is overwritten.
    static void writeCopy(const std::string& text) { std::ofstream(copyPath()) << text; }
    static std::string exampleText() {
        return testsupport::sourceTreeText("tests/stage/ui/fixtures/UI/Demo_UI.ExportJson");
    }
};

TEST_F(LayoutReaderTest, BuildsEveryKindOfWidgetWithItsProperties) {
    stage::Widget* root = reader().widgetFromFile("UI/Demo_UI.ExportJson");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<stage::Panel*>(root), nullptr);
    EXPECT_EQ(root->getContentSize(), stage::Size(720, 1280));
    auto* panel = dynamic_cast<stage::Panel*>(root->findWidgetByName("demo_panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPosition(), stage::Vec2(360, 640));
    EXPECT_EQ(panel->getAnchorPoint(), stage::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_EQ(panel->getBackgroundPicture(), "UI/demo/panel.png");
    auto* play = dynamic_cast<stage::Button*>(root->findWidgetByTag(19991));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getName(), "btn_play");
    EXPECT_EQ(play->getPressedPicture(), "UI/demo/button_pressed.png");
    stage::Widget* menu = root->findWidgetByName("btn_menu");
    auto* music = dynamic_cast<stage::CheckBox*>(root->findWidgetByName("CheckBox_music"));
    auto* slider = dynamic_cast<stage::Slider*>(root->findWidgetByName("Slider_music"));
    auto* bar = dynamic_cast<stage::LoadingBar*>(root->findWidgetByName("main_progress_bar"));
    ASSERT_TRUE(menu && music && slider && bar);
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_TRUE(music->isSelected());
    EXPECT_EQ(slider->getPercent(), 85);
    EXPECT_EQ(bar->getPercent(), 40);
    auto* image = dynamic_cast<stage::ImageView*>(root->findWidgetByName("main_goal_pic"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getZOrder(), 2);
    EXPECT_EQ(image->getScaleX(), 0.5f);
    EXPECT_FALSE(image->isTouchEnabled());
    EXPECT_NE(dynamic_cast<stage::TextLabel*>(root->findWidgetByName("demo_title")), nullptr);
    EXPECT_NE(dynamic_cast<stage::AtlasLabel*>(root->findWidgetByName("AtlasLabel_num")), nullptr);
    // A picture that cannot be loaded does not make widgetFromFile return null but leaves a log
    // line, so the log has to be checked as well. front() is evaluated only when the check fails,
    // thus never on an empty vector.
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(LayoutReaderTest, EachCallBuildsANewTreeFromTheFileReadOnceUntilPurged) {
    writeCopy(exampleText());
    stage::Widget* first = reader().widgetFromFile(copyPath());
    ASSERT_NE(first, nullptr);
    // The file itself is unusable from here on, so only the cached data can give the second tree.
    writeCopy("not a layout any more");
    stage::Widget* second = reader().widgetFromFile(copyPath());
    ASSERT_NE(second, nullptr); // from the cache
    EXPECT_NE(first, second);
    EXPECT_EQ(reader().getCachedFileCount(), 1u);
    reader().purge();
    EXPECT_EQ(reader().getCachedFileCount(), 0u);
    EXPECT_EQ(reader().widgetFromFile(copyPath()), nullptr); // read again, and refused
    EXPECT_NE(first->findWidgetByName("btn_play"), nullptr); // built trees are not touched
}

TEST_F(LayoutReaderTest, MissingOrMalformedFilesGiveNullAndOneLineNamingThem) {
    struct Case {
        const char* path;
        const char* expected;
    };
    for (Case c : {Case{"UI/Nothing_UI.ExportJson", "not found"},
                   Case{"UI/Broken_UI.ExportJson", "child 0 (knob): \"type\" must be"}}) {
        SCOPED_TRACE(c.path);
        // Emptied for each case, or the second path would find two lines where exactly one is
        // wanted.
        logs.clear();
        EXPECT_EQ(reader().widgetFromFile(c.path), nullptr);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find(c.path), std::string::npos) << logs[0];
        EXPECT_NE(logs[0].find(c.expected), std::string::npos) << logs[0];
    }
    EXPECT_EQ(reader().getCachedFileCount(), 0u); // refused files are read again next time
}

TEST_F(LayoutReaderTest, AMissingPictureLeavesTheWidgetEmptyAndTheLayoutWorking) {
    std::string text = exampleText();
    std::string from = "UI/demo/icon.png";
    // Swaps the path for that of a picture that does not exist. If the fixture stopped naming the
    // icon, find would give npos and replace would throw, which fails the test.
    text.replace(text.find(from), from.size(), "UI/demo/lost.png");
    writeCopy(text);
    stage::Widget* root = reader().widgetFromFile(copyPath());
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->findWidgetByName("main_goal_pic"), nullptr);
    bool named = false;
    for (const std::string& line : logs) {
        named = named || line.find("UI/demo/lost.png") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

} // namespace
