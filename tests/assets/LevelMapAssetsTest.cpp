// The level map's assets: the top bar "UI/Level_UI.ExportJson" has every widget the map looks up,
// of the kind it expects, on the screen; every picture the map and its buttons load decodes; and
// the level plates leave room for the stars the buttons place on them.

#include "ResourceFolder.h"
#include "stage/Scene.h"
#include "stage/armature/ArmatureData.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/Button.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/TouchGroup.h"

namespace asset_check {
namespace {

// Three independent tests load shipped files through the engine's shared reader, texture cache and
// armature manager. The first builds the top bar in a running scene and measures its buttons in
// world coordinates, the second turns the plates' pixel sizes into a check of the star layout, and
// the third looks up a movement without creating an armature. The two plate paths are named here
// because both the decoding loop and the size loop use them.
const char* const kTopBar = "UI/Level_UI.ExportJson";
const char* const kLocked = "UI/UI/level/level_lock.png";
const char* const kUnlocked = "UI/UI/level/level_unlock.png";
constexpr float kRowWidth = 720;
constexpr float kRowHeight = 165;

class LevelMapAssetsTest : public ResourceTest {};

TEST_F(LevelMapAssetsTest, TheTopBarHasTheWidgetsTheMapLooksUpOnTheScreen) {
    stage::Scene* scene = stage::Scene::create();
    stage::Director::getInstance().runWithScene(scene);
    stage::TouchGroup* group = stage::TouchGroup::create();
    stage::Widget* root = stage::LayoutReader::getInstance().widgetFromFile(kTopBar);
    ASSERT_NE(root, nullptr) << kTopBar << " does not load";
    // The lookups below go through the group, so the layout has to be added to it first.
    group->addWidget(root);
    scene->addChild(group);
    for (const char* name : {"btn_back", "btn_coins", "btn_FreeCoins"}) {
        auto* button = dynamic_cast<stage::Button*>(group->findWidgetByName(name));
        ASSERT_NE(button, nullptr) << name << " is not a button";
        EXPECT_TRUE(exists(button->getNormalPicture())) << name;
        // Half the content size in the button's own coordinates is its middle, which the
        // conversion then carries to the screen.
        const stage::Vec2 centre = button->convertToWorldSpace(
            {button->getContentSize().width / 2, button->getContentSize().height / 2});
        // The band covers x from 0 to 720 and y from 1130 to 1280. Only the centre has to lie in
        // it, so a button's edges may reach past it.
        EXPECT_TRUE(stage::Rect(0, 1130, 720, 150).containsPoint(centre)) << name << " is not in the top bar";
    }
    auto* coinsButton = dynamic_cast<stage::Button*>(group->findWidgetByName("btn_coins"));
    ASSERT_NE(coinsButton, nullptr);
    EXPECT_TRUE(exists(coinsButton->getDisabledPicture()));
    auto* coins = dynamic_cast<stage::AtlasLabel*>(group->findWidgetByName("AtlasLabel_coins"));
    ASSERT_NE(coins, nullptr) << "AtlasLabel_coins is not an atlas label";
    coins->setString("1234567");
    EXPECT_GT(coins->getContentSize().width, 0);
    EXPECT_NE(group->findWidgetByName("btn_add"), nullptr);
    // The reader is a singleton, so what it holds would otherwise outlive this test.
    stage::LayoutReader::getInstance().purge();
}

TEST_F(LevelMapAssetsTest, EveryPictureTheMapLoadsDecodesAndThePlatesHoldTheStars) {
    for (const char* path : {kLocked, kUnlocked, "UI/UI/level/level_star1.png", "UI/UI/level/level_star2.png",
                             "UI/UI/font/font_ADplay.png", "UI/UI/font/font_score.png",
                             "UI/UI/bg/bg_main.jpg", "UI/LevelUI/map_top_strip.png"}) {
        EXPECT_NE(stage::Director::getInstance().getTextureCache().addImage(path), nullptr) << path;
    }
    for (const char* plate : {kLocked, kUnlocked}) {
        stage::Texture* picture = stage::Director::getInstance().getTextureCache().addImage(plate);
        ASSERT_NE(picture, nullptr) << plate;
        const float w = static_cast<float>(picture->getPixelsWide());
        const float h = static_cast<float>(picture->getPixelsHigh());
        EXPECT_LE(w, kRowWidth) << plate;
        EXPECT_LE(h, kRowHeight) << plate;
        // Stars stand 74 apart starting at 0.7 of the width, and 32 is half a star. The condition
        // comes down to a width of at least 600: a plate 610 wide needs 427 + 148 + 32 = 607 and
        // passes, one 590 wide needs 593 and fails.
        EXPECT_LE(0.7f * w + 2 * 74 + 32, w) << plate << ": the third star (64 wide) runs off the plate";
    }
}

TEST_F(LevelMapAssetsTest, TheCoinsThatFlyInOnAPurchaseHaveTheirMovement) {
    stage::ArmatureDataManager& armatures = stage::ArmatureDataManager::getInstance();
    // The armature is looked up by name below, which needs its file registered first.
    ASSERT_TRUE(armatures.addArmatureFileInfo("coin/coin.ExportJson"));
    const stage::ArmatureData* coin = armatures.getArmatureData("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_NE(coin->findMovement("coin_add"), nullptr);
}

} // namespace
} // namespace asset_check
