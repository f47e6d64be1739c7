// The out-of-shots offer, the rating prompt and the coin overlays: every widget they look up is in
// its layout with the kind they need, the prompt's layout has its opening and closing actions,
// every picture decodes, the reward's digit atlas has a cell for the ':' that leads the amount,
// and the coin armature plays its movement.

#include "LayoutChecks.h"
#include "ResourceFolder.h"
#include "stage/Texture.h"
#include "stage/armature/ArmatureData.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/Button.h"
#include "stage/ui/LayoutData.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Panel.h"

namespace asset_check {
namespace {

// One widget lookup: the layout file, the widget's name in it and the kind it must have.
struct Lookup {
    const char* layout;
    const char* name;
    Kind kind;
};

// The layout is part of each row because names repeat between files: btn_close is needed in both.
// AnyWidget asks for presence without a particular kind.
const Lookup kLookups[] = {
    {"UI/Reborn_UI.ExportJson", "btn_free", Kind::Button},
    {"UI/Reborn_UI.ExportJson", "btn_close", Kind::Button},
    {"UI/Reborn_UI.ExportJson", "reborn_btn_buy", Kind::Button},
    {"UI/Reborn_UI.ExportJson", "btn_coins", Kind::Button},
    {"UI/Reborn_UI.ExportJson", "btn_add", Kind::AnyWidget},
    {"UI/Reborn_UI.ExportJson", "AtlasLabel_coins", Kind::AtlasLabel},
    {"UI/Rate_UI.ExportJson", "btn_rate", Kind::Button},
    {"UI/Rate_UI.ExportJson", "btn_close", Kind::Button},
    {"UI/Rate_UI.ExportJson", "rate", Kind::Panel},
    {"UI/Rate_UI.ExportJson", "reborn", Kind::Panel},
};

// Walks the widget tree depth first, a parent before its children, and appends to the caller's
// list. Empty picture fields are skipped, and a picture used by several widgets is listed several
// times.
void collectPictures(const stage::WidgetData& data, std::vector<std::string>& pictures) {
    for (const std::string* path : {&data.backgroundPicture, &data.normalPicture, &data.pressedPicture,
                                    &data.disabledPicture, &data.picture, &data.atlasPicture}) {
        if (!path->empty()) {
            pictures.push_back(*path);
        }
    }
    for (const stage::WidgetData& child : data.children) {
        collectPictures(child, pictures);
    }
}

class OffersAssetsTest : public ResourceTest {
protected:
    // The layout reader is a singleton, so its contents would outlast the test. It is purged
    // before the base fixture clears the armatures and resets the director.
    void TearDown() override {
        stage::LayoutReader::getInstance().purge();
        ResourceTest::TearDown();
    }
};

TEST_F(OffersAssetsTest, EveryWidgetTheOffersLookUpIsInItsLayout) {
    for (const Lookup& lookup : kLookups) {
        stage::Widget* root = stage::LayoutReader::getInstance().widgetFromFile(lookup.layout);
        // The next line searches through root, so a layout that does not load ends the test here.
        ASSERT_NE(root, nullptr) << lookup.layout << " does not load";
        EXPECT_TRUE(isKind(root->findWidgetByName(lookup.name), lookup.kind))
            << lookup.layout << ": " << lookup.name;
    }
}

TEST_F(OffersAssetsTest, TheRatingPromptOpensAndClosesWithItsActions) {
    // Actions are looked up in the layout data, so no widget tree has to be built.
    auto layout = stage::LayoutReader::getInstance().loadLayout("UI/Rate_UI.ExportJson");
    ASSERT_NE(layout, nullptr);
    EXPECT_NE(layout->findAction("Add"), nullptr);
    EXPECT_NE(layout->findAction("Remove"), nullptr);
}

TEST_F(OffersAssetsTest, EveryPictureDecodes) {
    // The three reward pictures are listed by hand; the loop below adds those named by the two
    // layouts.
    std::vector<std::string> pictures = {"UI/coins_reward/coins_reward_bottom.png",
                                         "UI/coins_reward/coins.png", "UI/coins_reward/coins_font.png"};
    for (const char* file : {"UI/Reborn_UI.ExportJson", "UI/Rate_UI.ExportJson"}) {
        auto layout = stage::LayoutReader::getInstance().loadLayout(file);
        ASSERT_NE(layout, nullptr) << file;
        collectPictures(layout->root, pictures);
    }
    // Decoding starts after both layouts are collected. A failure does not stop the loop, so one
    // run reports all the broken pictures.
    for (const std::string& picture : pictures) {
        EXPECT_TRUE(pictureLoads(picture)) << picture;
    }
}

TEST_F(OffersAssetsTest, TheRewardDigitsHaveACellForTheLeadingColon) {
    stage::Texture* font =
        stage::Director::getInstance().getTextureCache().addImage("UI/coins_reward/coins_font.png");
    ASSERT_NE(font, nullptr);
    // Cells of 34 x 38 from '0': the ':' that leads ":%d" is the eleventh cell, after the '9'.
    EXPECT_EQ(font->getPixelsWide(), 34 * (':' - '0' + 1));
    // The width of eleven cells is 34 * 11 = 374 pixels. A height of exactly one cell means they
    // all lie in a single row.
    EXPECT_EQ(font->getPixelsHigh(), 38);
}

TEST_F(OffersAssetsTest, TheCoinArmaturePlaysItsMovement) {
    auto& manager = stage::ArmatureDataManager::getInstance();
    // The file must be registered before its armature can be found by name. Both steps assert,
    // since the movement check needs the armature.
    ASSERT_TRUE(manager.addArmatureFileInfo("coin/coin.ExportJson"));
    const stage::ArmatureData* coin = manager.getArmatureData("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_NE(coin->findMovement("coin_add"), nullptr);
}

} // namespace
} // namespace asset_check
