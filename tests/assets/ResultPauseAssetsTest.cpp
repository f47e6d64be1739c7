// The result and pause dialogs' files: each layout loads, holds every widget the dialogs look up
// with the kind they need, has the actions they play, and names only pictures that decode; the
// star-light armature has its movement.

#include "LayoutChecks.h"
#include "ResourceFolder.h"
#include "stage/RefPtr.h"
#include "stage/armature/Armature.h"
#include "stage/armature/ArmatureAnimation.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/Button.h"
#include "stage/ui/CheckBox.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Panel.h"
#include "stage/ui/Slider.h"

#include <algorithm>
#include <functional>
#include <map>

namespace asset_check {
namespace {

struct Lookup {
    const char* name;
    Kind kind;
};

// What one dialog needs from its layout file: the widgets it finds by name and the actions it
// plays. A dialog that starts using another widget or action needs it added here to have it
// checked.
struct DialogFiles {
    const char* layout;
    std::vector<Lookup> widgets;
    std::vector<const char*> actions;
};

// Returns a new list on each call. The tests loop over the returned temporary directly, which the
// range-for keeps alive until the loop ends.
std::vector<DialogFiles> dialogFiles() {
    return {
        {"UI/Win_UI.ExportJson",
         {{"win_panel", Kind::Panel},
          {"Panel_btn_continue", Kind::Panel},
          {"Panel_star", Kind::AnyWidget},
          {"btn_menu", Kind::Button},
          {"btn_restart", Kind::Button},
          {"btn_continue", Kind::Button},
          {"win_1star", Kind::AnyWidget},
          {"win_2star", Kind::AnyWidget},
          {"win_3star", Kind::AnyWidget},
          {"win_1star_2", Kind::AnyWidget},
          {"win_2star_2", Kind::AnyWidget},
          {"win_3star_2", Kind::AnyWidget},
          {"AtlasLabel_score", Kind::AtlasLabel}},
         {"Add", "Remove", "star", "on"}},
        {"UI/Lose_UI.ExportJson",
         {{"lose_panel", Kind::Panel},
          {"Panel_btn_restart", Kind::Panel},
          {"btn_menu", Kind::Button},
          {"btn_restart", Kind::Button},
          {"AtlasLabel_score", Kind::AtlasLabel}},
         {"Add", "Remove"}},
        {"UI/Paused_UI.ExportJson",
         {{"paused_panel", Kind::Panel},
          {"Panel_btn_menu", Kind::Panel},
          {"btn_menu", Kind::Button},
          {"btn_restart", Kind::Button},
          {"btn_resume", Kind::Button},
          {"Slider_music", Kind::Slider},
          {"Slider_sound", Kind::Slider},
          {"CheckBox_sound", Kind::CheckBox},
          {"CheckBox_music", Kind::CheckBox},
          {"AtlasLabel_level", Kind::AtlasLabel}},
         {"Add", "Remove"}},
    };
}

class ResultPauseAssetsTest : public ResourceTest {
protected:
    // Purges the singleton layout reader first, then lets the base fixture clear the armatures and
    // reset the director.
    void TearDown() override {
        stage::LayoutReader::getInstance().purge();
        ResourceTest::TearDown();
    }
};

TEST_F(ResultPauseAssetsTest, EachLayoutHasTheWidgetsAndActionsItsDialogUses) {
    for (const DialogFiles& files : dialogFiles()) {
        // Adds the layout's path to each failure in this pass, so the messages below can name just
        // the widget or action.
        SCOPED_TRACE(files.layout);
        // The layout is used in two forms: its data for counting names and finding actions, and
        // the widgets built from it for checking kinds.
        std::shared_ptr<const stage::LayoutData> layout =
            stage::LayoutReader::getInstance().loadLayout(files.layout);
        // A layout that does not load ends the whole test, so the dialogs after it are not checked
        // in that run.
        ASSERT_NE(layout, nullptr);
        // The RefPtr holds the widget tree while it is searched.
        stage::RefPtr<stage::Widget> root(stage::LayoutReader::getInstance().widgetFromFile(files.layout));
        ASSERT_NE(root.get(), nullptr);
        std::map<std::string, int> names;
        forEachWidget(layout->root, [&names](const stage::WidgetData& w) { ++names[w.name]; });
        for (const Lookup& lookup : files.widgets) {
            EXPECT_TRUE(isKind(root->findWidgetByName(lookup.name), lookup.kind)) << lookup.name;
            // The count must be exactly 1. Two widgets called btn_menu would pass the kind check
            // above and fail here with 2, and operator[] gives 0 for an absent name, which fails
            // as well.
            EXPECT_EQ(names[lookup.name], 1) << lookup.name << ": the dialog only reaches the first";
        }
        for (const char* action : files.actions) {
            EXPECT_NE(layout->findAction(action), nullptr) << "no action " << action;
        }
    }
}

TEST_F(ResultPauseAssetsTest, EveryPictureTheLayoutsNameDecodesAndTheNumberLabelsHaveTheirDigits) {
    for (const DialogFiles& files : dialogFiles()) {
        SCOPED_TRACE(files.layout);
        std::shared_ptr<const stage::LayoutData> layout =
            stage::LayoutReader::getInstance().loadLayout(files.layout);
        ASSERT_NE(layout, nullptr);
        // A layout can refer to files other than pictures. Those ending in ".png" must decode, and
        // the rest must merely exist.
        for (const std::string& path : layout->referencedFiles()) {
            // The length test comes first because size() is unsigned: for a three-character path,
            // size() - 4 would wrap round to a huge position.
            const bool picture = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
            EXPECT_TRUE(picture ? pictureLoads(path) : exists(path)) << path;
        }
        forEachWidget(layout->root, [](const stage::WidgetData& w) {
            if (w.kind == stage::WidgetKind::AtlasLabel) {
                stage::Texture* atlas =
                    stage::Director::getInstance().getTextureCache().addImage(w.atlasPicture);
                // Inside the lambda, ASSERT leaves just this widget's check, and the walk goes on
                // to the next widget.
                ASSERT_NE(atlas, nullptr) << w.name;
                // The atlas's first cell shows startChar, so the digits are all covered only if it
                // starts at '0' or before.
                EXPECT_LE(w.startChar, '0') << w.name;
                // Counts the cells needed to reach '9': an atlas starting at '0' needs 10, one
                // starting at '.' needs 12, because '.' and '/' come before '0'.
                EXPECT_GE(atlas->getPixelsWide() / w.cellWidth, '9' - w.startChar + 1) << w.name;
            }
        });
    }
}

TEST_F(ResultPauseAssetsTest, TheStarLightArmatureHasItsMovement) {
    const char* file = "UI/GoalPic/win_star/win_star.ExportJson";
    // Registering comes first, as the armature is then created by its name alone.
    ASSERT_TRUE(stage::ArmatureDataManager::getInstance().addArmatureFileInfo(file)) << file;
    stage::RefPtr<stage::Armature> light(stage::Armature::create("win_star"));
    ASSERT_NE(light.get(), nullptr);
    // Reads the names from a created armature's animation, so this test also covers building the
    // armature from its data.
    const std::vector<std::string> movements = light->getAnimation()->getMovementNames();
    EXPECT_NE(std::find(movements.begin(), movements.end(), "star_Light"), movements.end());
}

} // namespace
} // namespace asset_check
