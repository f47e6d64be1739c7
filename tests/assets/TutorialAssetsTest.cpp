// The tutorial's assets, authored together with the guide pages of "UI/ui_cfg.json": the layout
// "UI/guidUi_1.json" has every widget the overlay and the pages name and the actions it plays,
// its pictures load, and the pointing finger's armature has the movement finger pages play.

#include "LayoutChecks.h"
#include "ResourceFolder.h"
#include "stage/armature/Armature.h"
#include "stage/armature/ArmatureAnimation.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Panel.h"
#include "stage/ui/TextLabel.h"

#include <functional>
#include <map>
#include <set>

namespace asset_check {
namespace {

const char* const kLayout = "UI/guidUi_1.json";
const char* const kFingerFile = "UI/UI/Guid/tutorialFinger/tutorialFinger.ExportJson";

// Adds to the resource fixture what the layout tests share: a count of widget names, and a
// clean-up of the layout reader after each test.
class TutorialAssetsTest : public ResourceTest {
protected:
    void TearDown() override {
        // The reader is a singleton that outlives a test, so it is purged here, before the base
        // class takes down its own part.
        stage::LayoutReader::getInstance().purge();
        ResourceTest::TearDown();
    }
    // How many widgets of the layout bear each name.
    std::map<std::string, int> widgetNames() {
        std::map<std::string, int> names;
        // A layout that does not load leaves the map empty, so callers see a count of 0 for each
        // name they ask about instead of a crash.
        if (auto layout = stage::LayoutReader::getInstance().loadLayout(kLayout)) {
            forEachWidget(layout->root, [&](const stage::WidgetData& w) { ++names[w.name]; });
        }
        return names;
    }
};

TEST_F(TutorialAssetsTest, EveryPageOfTheConfigurationNamesOneWidgetOfTheLayout) {
    rapidjson::Document config;
    ASSERT_TRUE(readJson("UI/ui_cfg.json", config));
    // rapidjson must not be asked for the array of a missing or differently typed member, so the
    // test stops here if the shape is wrong.
    ASSERT_TRUE(config.HasMember("guid_param") && config["guid_param"].IsArray());
    std::map<std::string, int> names = widgetNames();
    std::set<int> levels;
    for (const rapidjson::Value& guide : config["guid_param"].GetArray()) {
        ASSERT_TRUE(guide["level"].IsInt());
        const int level = guide["level"].GetInt();
        // The second part of insert's result is false when the level is already in the set, which
        // is how a repeated level shows up.
        EXPECT_TRUE(levels.insert(level).second)
            << "level " << level << " has two guides; one is never shown";
        EXPECT_TRUE(exists("Level/Level_" + std::to_string(level) + ".json")) << "no level " << level;
        for (const rapidjson::Value& page : guide["picarray"].GetArray()) {
            const std::string picname = page["picname"].GetString();
            // The type is tested first because GetInt may only be called on an integer; the &&
            // skips it otherwise.
            EXPECT_TRUE(page["fontsize"].IsInt() && page["fontsize"].GetInt() > 0) << picname;
            EXPECT_TRUE(page["noticestr"].IsString()) << picname;
            // Finger pages are left out of the name check; the layout's own finger widget,
            // guid_finger_flag, is looked for in the next test.
            if (picname != "guid_finger") {
                // Indexing the map yields 0 for an unknown name, so a missing widget (0) and a
                // doubled one (2) both fail.
                EXPECT_EQ(names[picname], 1) << "level " << level << ": " << picname;
            }
        }
    }
    EXPECT_TRUE(levels.count(1)) << "the first level teaches the game";
}

// Looks at the layout twice: as parsed data for names, actions and files, and as a built widget
// tree for the kinds and touch flags that exist only on real widgets.
TEST_F(TutorialAssetsTest, TheLayoutHasTheWidgetsAndActionsTheOverlayUses) {
    std::shared_ptr<const stage::LayoutData> layout = stage::LayoutReader::getInstance().loadLayout(kLayout);
    ASSERT_NE(layout, nullptr) << kLayout << " does not load";
    std::map<std::string, int> names = widgetNames();
    for (const char* name : {"guid_notice", "guid_skip_pic", "guid_main_pannel_pic", "guid_finger_flag",
                             "guid_main_pannel", "guid_pannal_root"}) {
        EXPECT_EQ(names[name], 1) << name;
    }
    EXPECT_NE(layout->findAction("Add"), nullptr);
    EXPECT_NE(layout->findAction("Remove"), nullptr);

    // The reference is held to the end of the test because the widgets looked up below belong to
    // this tree.
    stage::RefPtr<stage::Widget> root(stage::LayoutReader::getInstance().widgetFromFile(kLayout));
    ASSERT_NE(root.get(), nullptr);
    // dynamic_cast passes null through, so this fails both for a missing widget and for one of
    // another kind.
    EXPECT_NE(dynamic_cast<stage::TextLabel*>(root->findWidgetByName("guid_notice")), nullptr);
    auto* panel = dynamic_cast<stage::Panel*>(root->findWidgetByName("guid_main_pannel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->hasBackgroundColor()) << "a finger page removes it";
    // A text page takes every finger, so the board does not shoot from a tap meant for the guide;
    // a finger page makes both panels untouchable.
    EXPECT_TRUE(root->findWidgetByName("guid_pannal_root")->isTouchEnabled());
    EXPECT_TRUE(panel->isTouchEnabled());

    for (const std::string& file : layout->referencedFiles()) {
        // The whole && expression is the condition of the ?:, so fonts are only checked for
        // existence and other files must load as pictures. The size test comes first because
        // size() - 4 would wrap around for a shorter name; "a.ttf" has 5 characters and gives
        // ".ttf".
        EXPECT_TRUE(file.size() > 4 && file.substr(file.size() - 4) == ".ttf" ? exists(file)
                                                                              : pictureLoads(file))
            << file;
    }
}

TEST_F(TutorialAssetsTest, TheFingerArmatureLoadsWithItsMovementAndPictures) {
    // The file has to be registered first, since create below finds the armature by its name
    // alone.
    ASSERT_TRUE(stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kFingerFile));
    stage::RefPtr<stage::Armature> finger(stage::Armature::create("tutorialFinger"));
    ASSERT_NE(finger.get(), nullptr);
    const std::vector<std::string> movements = finger->getAnimation()->getMovementNames();
    EXPECT_NE(std::find(movements.begin(), movements.end(), "add"), movements.end());
    for (const std::string& picture : {std::string("UI/UI/Guid/tutorialFinger/finger.png"),
                                       std::string("UI/UI/Guid/tutorialFinger/finger_ring.png")}) {
        EXPECT_TRUE(pictureLoads(picture)) << picture;
    }
}

} // namespace
} // namespace asset_check
