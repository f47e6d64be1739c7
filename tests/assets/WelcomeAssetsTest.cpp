// The start screen's and the gift box's assets: every widget their code looks up is in its layout
// with the kind it expects, the layout actions they play exist, every picture either layout names
// decodes, and the chest's animation file has the armature and movements the gift box plays.

#include "ResourceFolder.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/Button.h"
#include "stage/ui/CheckBox.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Panel.h"

#include <functional>

namespace asset_check {
namespace {

using IsKind = std::function<bool(stage::Widget*)>;

// Turns a widget class into a runtime check, so that one table can hold expectations for different
// classes. A subclass of T passes too, and a null widget gives false.
template <class T> IsKind kind() {
    return [](stage::Widget* w) { return dynamic_cast<T*>(w) != nullptr; };
}

// One row of expectations for a layout file: widget names paired with their kind checks, and the
// names of the actions. A new lookup in a screen's code needs its entry here to be covered.
struct LayoutUse {
    std::string file;
    std::vector<std::pair<std::string, IsKind>> widgets;
    std::vector<std::string> actions;
};

std::vector<LayoutUse> layoutUses() {
    return {
        {"UI/Main_UI.ExportJson",
         {{"btn_play", kind<stage::Button>()},
          {"CheckBox_sound", kind<stage::CheckBox>()},
          {"CheckBox_music", kind<stage::CheckBox>()},
          {"btn_like", kind<stage::Button>()},
          {"btn_share", kind<stage::Button>()}},
         {"Add"}},
        {"UI/Play_UI.ExportJson",
         {{"play_panel", kind<stage::Panel>()},
          {"AtlasLabel_level", kind<stage::AtlasLabel>()},
          {"btn_ADplay", kind<stage::Button>()},
          {"btn_close", kind<stage::Button>()}},
         {"Add", "Remove"}},
    };
}

using WelcomeAssetsTest = ResourceTest;

TEST_F(WelcomeAssetsTest, EveryWidgetAndActionTheScreensUseIsInTheirLayouts) {
    for (const LayoutUse& use : layoutUses()) {
        stage::Widget* root = stage::LayoutReader::getInstance().widgetFromFile(use.file);
        // ASSERT leaves the whole test, so a layout that does not build also keeps the ones after
        // it in the table from being checked.
        ASSERT_NE(root, nullptr) << use.file;
        for (const auto& [name, isKind] : use.widgets) {
            stage::Widget* widget = root->findWidgetByName(name);
            // The null test is not strictly needed for the kind check, but it makes a missing
            // widget fail in the same way as a wrong one, with file and name in the message.
            EXPECT_TRUE(widget && isKind(widget)) << use.file << ": " << name;
        }
        // The widget tree above serves the kind checks; actions and referenced files are read from
        // the parsed data instead.
        std::shared_ptr<const stage::LayoutData> layout =
            stage::LayoutReader::getInstance().loadLayout(use.file);
        ASSERT_NE(layout, nullptr) << use.file;
        for (const std::string& action : use.actions) {
            EXPECT_NE(layout->findAction(action), nullptr) << use.file << ": action " << action;
        }
        for (const std::string& file : layout->referencedFiles()) {
            // Only names longer than the ending itself count as fonts, which also keeps size() - 4
            // from wrapping around. Fonts need only exist, as they cannot be decoded as pictures.
            const bool isFont = file.size() > 4 && file.compare(file.size() - 4, 4, ".ttf") == 0;
            EXPECT_TRUE(isFont ? exists(file) : pictureLoads(file)) << use.file << ": " << file;
        }
    }
}

TEST_F(WelcomeAssetsTest, TheLevelLabelOfTheGiftBoxHasEveryDigit) {
    std::shared_ptr<const stage::LayoutData> layout =
        stage::LayoutReader::getInstance().loadLayout("UI/Play_UI.ExportJson");
    ASSERT_NE(layout, nullptr);
    // A lambda cannot call itself by name, so it is stored in a std::function that it captures by
    // reference. The search goes depth first, a widget before its children, and returns the first
    // match or null.
    std::function<const stage::WidgetData*(const stage::WidgetData&)> find =
        [&](const stage::WidgetData& w) -> const stage::WidgetData* {
        if (w.name == "AtlasLabel_level") {
            return &w;
        }
        for (const stage::WidgetData& child : w.children) {
            if (const stage::WidgetData* found = find(child)) {
                return found;
            }
        }
        return nullptr;
    };
    // The pointer leads into the layout's data, which the shared pointer above keeps alive for the
    // rest of the test.
    const stage::WidgetData* label = find(layout->root);
    ASSERT_NE(label, nullptr);
    stage::Texture* atlas = stage::Director::getInstance().getTextureCache().addImage(label->atlasPicture);
    ASSERT_NE(atlas, nullptr);
    // The digits are counted from the first cell, so the picture has to begin with 0 for ten cells
    // to cover 0 to 9.
    EXPECT_EQ(label->startChar, '0');
    // Cells across one row of the picture: with cells 20 pixels wide, it has to be at least 200
    // pixels wide.
    EXPECT_GE(atlas->getPixelsWide() / label->cellWidth, 10);
}

TEST_F(WelcomeAssetsTest, TheChestAndItsPrizesAreThere) {
    stage::ArmatureDataManager& armatures = stage::ArmatureDataManager::getInstance();
    // Registering the file comes first; the lookup by armature name on the next line depends on
    // it.
    ASSERT_TRUE(armatures.addArmatureFileInfo("UI/UI/ADplay/gift/libaohe1.ExportJson"));
    const stage::ArmatureData* chest = armatures.getArmatureData("libaohe1");
    ASSERT_NE(chest, nullptr);
    for (const char* movement : {"libaohe_Static", "Lizi", "Shuaxin"}) {
        EXPECT_NE(chest->findMovement(movement), nullptr) << movement;
    }
    // The gift box waits for the effects to end: only the idle loops.
    EXPECT_TRUE(chest->findMovement("libaohe_Static")->loop);
    EXPECT_FALSE(chest->findMovement("Lizi")->loop);
    EXPECT_FALSE(chest->findMovement("Shuaxin")->loop);
    for (const char* picture :
         {"UI/UI/ADplay/1.png", "UI/UI/ADplay/3.png", "UI/UI/ADplay/5.png", "UI/UI/bg/bg_main.jpg"}) {
        EXPECT_TRUE(pictureLoads(picture)) << picture;
    }
}

} // namespace
} // namespace asset_check
