// The level start, skill purchase and free-coins dialogs: their layouts load with every widget the
// dialogs look up and the actions they play, every picture they name (in the layouts and in the
// configuration rows they show) decodes, and the armatures and movements they create exist.

#include "LayoutChecks.h"
#include "ResourceFolder.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/Button.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Panel.h"
#include "stage/ui/TextLabel.h"

#include <set>

namespace asset_check {
namespace {

// The table built by dialogs() drives the first test, which uses each layout file twice: as a
// widget tree, to check names and kinds, and as plain JSON, to check the actions and gather
// picture paths. The second test runs the same path collector over two sections of the UI
// configuration, then registers armature files and looks up their movements. A widget added to the
// table is checked with no change to the tests.
struct Dialog {
    const char* file;
    std::vector<std::pair<std::string, Kind>> widgets;
};

// The numbered widgets are added in loops, so k = 2 gives "skill2_bt", "level_start_star2_2",
// "skill2_bt_pannel", "selected_skill2_pic" and "skill2_data". AnyWidget marks those that only
// have to exist.
std::vector<Dialog> dialogs() {
    Dialog start{"UI/LevelSelectUi_1.json",
                 {{"level_start_bt", Kind::Button},
                  {"level_start_close_bt", Kind::Button},
                  {"selected_pic", Kind::Image},
                  {"level_data", Kind::AtlasLabel},
                  {"clear_label", Kind::TextLabel}}};
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        start.widgets.push_back({"skill" + n + "_bt", Kind::Button});
        start.widgets.push_back({"level_start_star" + n + "_2", Kind::AnyWidget});
        start.widgets.push_back({"skill" + n + "_bt_pannel", Kind::AnyWidget});
        start.widgets.push_back({"selected_skill" + n + "_pic", Kind::Image});
        start.widgets.push_back({"skill" + n + "_data", Kind::AtlasLabel});
    }
    Dialog buy{"UI/Item_UI.ExportJson",
               {{"item_btn_close", Kind::Button},
                {"btn_coins", Kind::Button},
                {"btn_add", Kind::AnyWidget},
                {"AtlasLabel_coins", Kind::AtlasLabel},
                {"item_text", Kind::TextLabel}}};
    for (const char* n : {"1", "3", "9"}) {
        buy.widgets.push_back({std::string("btn_buy_") + n, Kind::Button});
        buy.widgets.push_back({std::string("AtlasLabel_") + n, Kind::AtlasLabel});
    }
    for (const char* n : {"a", "b", "c"}) {
        buy.widgets.push_back({std::string("item_") + n, Kind::Image});
    }
    Dialog freeCoins{"UI/FreeCoins_UI.ExportJson",
                     {{"btn_free", Kind::Button}, {"btn_offer", Kind::Button}, {"btn_close", Kind::Button}}};
    return {start, buy, freeCoins};
}

// Every picture path a layout or configuration document names, by the members that hold one.
void collectPictures(const rapidjson::Value& value, std::set<std::string>& pictures) {
    // Paths are recognised by member name alone, so a picture stored under another name is not
    // collected until that name is added here.
    static const std::set<std::string> kPictureMembers = {
        "picture", "normal", "pressed", "disabled", "backgroundPicture", "atlas", "picpath"};
    if (value.IsObject()) {
        for (const auto& member : value.GetObject()) {
            if (member.value.IsString() && kPictureMembers.count(member.name.GetString())) {
                pictures.insert(member.value.GetString());
            }
            // The search goes into each member whatever its name, so pictures of nested widgets
            // are found at any depth; plain values end the recursion. The set keeps a path once,
            // however many widgets name it.
            collectPictures(member.value, pictures);
        }
    } else if (value.IsArray()) {
        for (const auto& item : value.GetArray()) {
            collectPictures(item, pictures);
        }
    }
}

using LevelStartAssetsTest = ResourceTest;

TEST_F(LevelStartAssetsTest, LayoutsHaveTheirWidgetsActionsAndPictures) {
    for (const Dialog& dialog : dialogs()) {
        stage::Widget* root = stage::LayoutReader::getInstance().widgetFromFile(dialog.file);
        // The lookups below go through root, so a layout that fails to load ends the test here.
        ASSERT_NE(root, nullptr) << dialog.file;
        for (const auto& [name, kind] : dialog.widgets) {
            // A missing widget gives a null pointer, for which isKind returns false, so absence
            // and a wrong type both fail here.
            EXPECT_TRUE(isKind(root->findWidgetByName(name), kind)) << dialog.file << ": " << name;
        }
        // The file is read again as raw JSON because the action names and picture paths are taken
        // from its members, not from the widgets.
        rapidjson::Document document;
        ASSERT_TRUE(readJson(dialog.file, document)) << dialog.file;
        std::set<std::string> actions;
        for (const auto& action : document["actions"].GetArray()) {
            actions.insert(action["name"].GetString());
        }
        // Each of the three layouts needs both actions.
        EXPECT_TRUE(actions.count("Add") && actions.count("Remove")) << dialog.file;
        std::set<std::string> pictures;
        collectPictures(document, pictures);
        for (const std::string& picture : pictures) {
            EXPECT_TRUE(pictureLoads(picture)) << dialog.file << ": " << picture;
        }
    }
}

TEST_F(LevelStartAssetsTest, TheSkillAndGoalPicturesAndAnimationsTheDialogsShowExist) {
    rapidjson::Document config;
    ASSERT_TRUE(readJson("UI/ui_cfg.json", config));
    std::set<std::string> pictures;
    // Only these two sections are searched, so pictures named elsewhere in the configuration are
    // not checked here.
    collectPictures(config["skillitems"], pictures);
    collectPictures(config["goalmaps"], pictures);
    for (const std::string& picture : pictures) {
        EXPECT_TRUE(pictureLoads(picture)) << picture;
    }
    stage::ArmatureDataManager& animations = stage::ArmatureDataManager::getInstance();
    // Registering the file comes first, since the armature is then looked up by name.
    ASSERT_TRUE(animations.addArmatureFileInfo("UI/GoalPic/UILevel_whirl/UILevel_whirl.ExportJson"));
    const stage::ArmatureData* whirl = animations.getArmatureData("UILevel_whirl");
    ASSERT_NE(whirl, nullptr);
    EXPECT_NE(whirl->findMovement("UILevel_whirl_add"), nullptr);
    // Three strings of a goal row must agree with the exported data: "armpath" is the file to
    // register, "name" the armature looked up afterwards, and "static" a movement of that
    // armature. A row whose file loads but whose armature has another name stops the test at the
    // null check, before the movement is asked for.
    for (const auto& goal : config["goalmaps"].GetArray()) {
        ASSERT_TRUE(animations.addArmatureFileInfo(goal["armpath"].GetString()))
            << goal["armpath"].GetString();
        const stage::ArmatureData* armature = animations.getArmatureData(goal["name"].GetString());
        ASSERT_NE(armature, nullptr) << goal["name"].GetString();
        EXPECT_NE(armature->findMovement(goal["static"].GetString()), nullptr) << goal["static"].GetString();
    }
}

} // namespace
} // namespace asset_check
