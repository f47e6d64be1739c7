/*
 * Tests the level map on a running scene driven by ScreenHarness: where the list opens, what a row
 * shows, and what taps, notifications and the top bar's buttons lead to. Where a test needs known
 * levels it calls useLevels first, then stores the player's progress, then calls open, and only
 * after that looks up rows and taps them. That order matters, because useLevels throws the shared
 * game data away and the map is built from what is stored when open runs. The helpers share the
 * fixture's map pointer, which open sets to the newest layer.
 */
#include "ui/LevelShooterLayer.h"

#include "app/LoadLevelLayer.h"
#include "data/GlobalData.h"
#include "data/SharedGameData.h"
#include "data/UiConfig.h"
#include "profile/UserData.h"
#include "stage/Label.h"
#include "stage/LabelAtlas.h"
#include "stage/MenuItemSprite.h"
#include "stage/NotificationCenter.h"
#include "stage/Sprite.h"
#include "stage/armature/Armature.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/TouchGroup.h"
#include "support/ScreenHarness.h"
#include "ui/BuyTool.h"
#include "ui/Giftbox.h"
#include "ui/LevelBubbleSprite.h"
#include "ui/LevelBubbleeSelected.h"
#include "ui/UiDelegate.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using screen_test::findNode;
using screen_test::ScreenHarness;

// A file that cannot be opened gives an empty string and no error. For the config, useLevels
// notices this because its key is then not found.
std::string readResource(const std::string& relative) {
    std::ifstream in(ScreenHarness::resourcesDir() + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Stores the request and does nothing else, so the map stays on its scene and one test can tap
// several buttons in turn. The calls keep the order of the taps.
class RecordingDelegate : public UiDelegate {
public:
    void removeThisNode(int tag, stage::Node* sender) override { calls.emplace_back(tag, sender); }
    std::vector<std::pair<int, stage::Node*>> calls;
};

class LevelShooterLayerTest : public ::testing::Test {
protected:
    // levelFiles (at least the built game's 5) level files and "levelCount" levelCount, with the game
    // data read again from them.
    void useLevels(int levelFiles, int levelCount) {
        // Read before the shipped levels are hidden. The same text is then written for each n, so
        // the levels differ in number only.
        const std::string level = readResource("Level/Level_1.json");
        harness.hideShippedLevelsAbove(0);
        for (int n = 1; n <= levelFiles; ++n) {
            harness.writeFile("Level/Level_" + std::to_string(n) + ".json", level);
        }
        std::string config = readResource("UI/ui_cfg.json");
        const std::string key = "\"levelCount\": ";
        std::size_t at = config.find(key);
        // A fatal failure here ends useLevels but not the test that called it, which then goes on
        // with the data as it was.
        ASSERT_NE(at, std::string::npos);
        // The replaced piece runs from the key up to the next comma, so "levelCount" must not be
        // the last entry: with no comma after it, the replacement would swallow the rest of the
        // text. With levelCount 20 the piece becomes "levelCount": 20 and the comma stays.
        std::size_t end = config.find(',', at);
        config.replace(at, end - at, key + std::to_string(levelCount));
        harness.writeFile("UI/ui_cfg.json", config);
        // The side bar flag is saved before the shared data is destroyed and put back afterwards,
        // so that a reload does not change it for the test.
        const bool sideBar = GlobalData::sharedGlobalData()->getIsSideBar();
        destroySharedGameData();
        GlobalData::sharedGlobalData()->setIsSideBar(sideBar);
        ASSERT_EQ(UiConfig::getInstance()->getLevelCount(), levelCount);
    }

    // Stores the progress before the layer is created, because the map picks its first rows from
    // these two values. Returns null if the layer could not be created; the scene is run all the
    // same, so callers check the result first.
    LevelShooterLayer* open(int unlocked, int current) {
        UserData::sharedUserData()->SetUnlockLevel(unlocked, false);
        UserData::sharedUserData()->setCurrentLevel(current);
        stage::Scene* scene = stage::Scene::create();
        map = LevelShooterLayer::create();
        if (map) {
            scene->addChild(map);
        }
        // A test may call open more than once. The first call starts the harness with the scene;
        // later ones replace the running scene and let two frames pass for the change, and map
        // then points to the new layer.
        if (ScreenHarness::runningScene()) {
            stage::Director::getInstance().replaceScene(scene);
            harness.frames(2);
        } else {
            harness.run(scene);
        }
        return map;
    }

    // The level of the first row wholly in view.
    int firstLevelShown() const {
        // The offset measured from minContainerOffset is the distance scrolled down from the top
        // row. With 20 rows of 165 in a view of 990 the minimum is 990 - 3300 = -2310, so an
        // offset of -330 is 1980 from the top: 12 rows are above the view and level 13 comes
        // first.
        stage::TableView* table = map->getTableView();
        float fromTop = table->getContentOffset().y - table->minContainerOffset().y;
        return static_cast<int>(std::lround(fromTop / LevelShooterLayer::kRowHeight)) + 1;
    }

    // Levels count from 1 and table rows from 0. The result is null when the row holds no
    // LevelBubbleSprite or its item is of another type, so tests assert it before use.
    stage::MenuItemSprite* button(int level) const {
        stage::TableViewCell* cell = map->getTableView()->cellAtIndex(level - 1);
        auto* sprite = findNode<LevelBubbleSprite>(cell);
        return sprite ? dynamic_cast<stage::MenuItemSprite*>(sprite->getItem()) : nullptr;
    }

    // The stars on node: (picture, y as a fraction of the node's height), left to right.
    static std::vector<std::pair<std::string, float>> stars(stage::Node* node) {
        // Looks at direct children only, in child order, and picks the stars by their texture
        // name, so other sprites on the node are passed over. Dividing y by the height makes the
        // result independent of the picture's size.
        std::vector<std::pair<std::string, float>> found;
        for (stage::Node* child : node->getChildren()) {
            auto* sprite = dynamic_cast<stage::Sprite*>(child);
            if (sprite && sprite->getTexture()->getName().find("level_star") != std::string::npos) {
                found.emplace_back(sprite->getTexture()->getName(),
                                   sprite->getPosition().y / node->getContentSize().height);
            }
        }
        return found;
    }

    // The strings of the LabelAtlas children in child order; for an unlocked row's image that is
    // the level number, then the score.
    static std::vector<std::string> labels(stage::Node* node) {
        std::vector<std::string> found;
        for (stage::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<stage::LabelAtlas*>(child)) {
                found.push_back(label->getString());
            }
        }
        return found;
    }

    // The texts of the TrueType labels on node.
    static std::vector<std::string> texts(stage::Node* node) {
        std::vector<std::string> found;
        for (stage::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<stage::Label*>(child)) {
                found.push_back(label->getString());
            }
        }
        return found;
    }

    stage::Widget* topWidget(const char* name) const { return map->getTopBar()->findWidgetByName(name); }

    ScreenHarness harness;
    LevelShooterLayer* map = nullptr;
};

TEST_F(LevelShooterLayerTest, OpensOnTheBlockOfSixRowsHoldingTheLevelToContinueWith) {
    struct Case {
        int unlocked, current, firstShown;
    };
    // The expected first level is 1, 7 or 13, the start of a block of six. Level 9 lies in the
    // block 7 to 12, while level 6 gives 7 as well, so the block is chosen by the level after the
    // current one there.
    const Case cases[] = {
        {14, 1, 13}, // the first level chosen: continue at the highest unlocked one
        {14, 6, 7},  // level 6 is the row just above the view
        {14, 9, 7},
        {3, 1, 1},
    };
    useLevels(20, 20);
    for (const Case& c : cases) {
        ASSERT_NE(open(c.unlocked, c.current), nullptr);
        EXPECT_EQ(firstLevelShown(), c.firstShown) << "unlocked " << c.unlocked << ", current " << c.current;
        // The sixth row of the block must have a cell too, for example level 18 when 13 comes
        // first.
        EXPECT_NE(button(c.firstShown + 5), nullptr);
    }
}

TEST_F(LevelShooterLayerTest, AListShorterThanTheViewStartsAtTheTop) {
    useLevels(5, 5);
    ASSERT_NE(open(2, 1), nullptr);
    stage::TableView* table = map->getTableView();
    // Five rows take 825 of the 990, so the content is moved up by the 165 left over and level 1
    // sits at the top edge instead of the list resting on the bottom.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, LevelShooterLayer::tableHeight() - 5 * 165.0f);
    EXPECT_EQ(firstLevelShown(), 1);
}

TEST_F(LevelShooterLayerTest, TheOffsetFollowsTheRowsAndClampsTheLastBlock) {
    useLevels(20, 20);
    EXPECT_FLOAT_EQ(LevelShooterLayer::calculateTableCellOffsetByCellIdx(990, 165, 5, 6, 3, 3), 165);
    // The top of the list is at 990 - 20 * 165 = -2310. Level 14 is in the block that starts at
    // 13, with 12 rows above it, which gives -2310 + 12 * 165 = -330.
    EXPECT_FLOAT_EQ(LevelShooterLayer::calculateTableCellOffsetByCellIdx(990, 165, 20, 6, 14, 2), -330);
    // At or past the last level file the block is the last one: L' = 20 - 5.
    EXPECT_FLOAT_EQ(LevelShooterLayer::calculateTableCellOffsetByCellIdx(990, 165, 20, 6, 20, 2), -165);
}

TEST_F(LevelShooterLayerTest, TheViewIsSixRowsOnBothLayouts) {
    ASSERT_NE(open(1, 1), nullptr);
    // Six rows of 165 make 990. With its lower edge at 145, the view ends at 1135, and rows
    // scrolled beyond that are under the top bar.
    EXPECT_FLOAT_EQ(LevelShooterLayer::tableHeight(), 990);
    EXPECT_FLOAT_EQ(map->getTableView()->getPosition().y, 145);
}

TEST_F(LevelShooterLayerTest, ButtonsShowNumberScoreAndStarsOrALock) {
    useLevels(5, 5);
    // Stored after useLevels and before open, so that the row for level 2 is built with two stars
    // and a score.
    UserData::sharedUserData()->SetLevelStarNum(2, 2);
    UserData::sharedUserData()->SetLevelScore(2, 1234);
    ASSERT_NE(open(3, 1), nullptr);

    stage::MenuItemSprite* two = button(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->getTag(), 6002);
    EXPECT_TRUE(two->isEnabled());
    // Two stars earned and one not: the earned ones use another picture and sit a little higher,
    // at 0.54 of the height instead of 0.5.
    const std::vector<std::pair<std::string, float>> earnedTwo = {{"UI/UI/level/level_star1.png", 0.54f},
                                                                  {"UI/UI/level/level_star1.png", 0.54f},
                                                                  {"UI/UI/level/level_star2.png", 0.5f}};
    // The button swaps its whole image while pressed, so both images must carry the same stars and
    // labels. The selected one is also shrunk, which is checked below.
    for (stage::Node* image : {two->getNormalImage(), two->getSelectedImage()}) {
        std::vector<std::pair<std::string, float>> shown = stars(image);
        ASSERT_EQ(shown.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(shown[k].first, earnedTwo[k].first) << k;
            EXPECT_NEAR(shown[k].second, earnedTwo[k].second, 1e-4) << k;
        }
        EXPECT_EQ(labels(image), (std::vector<std::string>{"2", "1234"}));
    }
    EXPECT_FLOAT_EQ(two->getSelectedImage()->getScale(), 0.92f);

    stage::MenuItemSprite* four = button(4); // locked
    ASSERT_NE(four, nullptr);
    EXPECT_FALSE(four->isEnabled());
    // On a locked row the stars and the "Level 4" text hang on the item itself, not on its normal
    // image as they do on an unlocked row. All of them show the picture for a star not earned.
    std::vector<std::pair<std::string, float>> lockedStars = stars(four);
    ASSERT_EQ(lockedStars.size(), 3u);
    EXPECT_EQ(lockedStars[0].first, "UI/UI/level/level_star2.png");
    EXPECT_NEAR(lockedStars[0].second, 0.5f, 1e-4);
    EXPECT_TRUE(labels(four->getNormalImage()).empty());
    EXPECT_EQ(texts(four), std::vector<std::string>{"Level 4"}) << "a locked row names its level";

    stage::MenuItemSprite* last = button(5); // locked and equal to "levelCount"
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(stars(last).empty());
    EXPECT_EQ(texts(last), std::vector<std::string>{"Level 5"});
    EXPECT_TRUE(texts(two).empty()) << "an unlocked row shows its number in digits";
}

// An unlocked level whose file cannot be played is shown locked, so that it is never opened; the
// levels after it stay as they are.
TEST_F(LevelShooterLayerTest, AnUnplayableLevelIsShownLocked) {
    useLevels(5, 5);
    // Written after useLevels, which would overwrite it with the text of level 1, and before open,
    // so that the map meets the unplayable file when it builds its rows.
    harness.writeFile("Level/Level_3.json", R"({"ObjChance": [], "BallNumber": 20})");
    ASSERT_NE(open(5, 1), nullptr);
    for (const auto& [level, enabled] : {std::pair{2, true}, std::pair{3, false}, std::pair{4, true}}) {
        stage::MenuItemSprite* shown = button(level);
        ASSERT_NE(shown, nullptr) << level;
        EXPECT_EQ(shown->isEnabled(), enabled) << level;
    }
    // The lock has to hold for taps as well as for looks: no dialog opens and the current level
    // stays 1.
    harness.tap(ScreenHarness::centreOf(*button(3)));
    EXPECT_EQ(map->getSelectedLayer(), nullptr);
    EXPECT_EQ(UserData::sharedUserData()->getCurrentLevel(), 1);
}

TEST_F(LevelShooterLayerTest, ADragFromAButtonScrollsAndATapOpensTheLevelStartDialog) {
    useLevels(20, 20);
    ASSERT_NE(open(14, 1), nullptr);
    stage::TableView* table = map->getTableView();
    const float before = table->getContentOffset().y;
    stage::Vec2 start = ScreenHarness::centreOf(*button(14));
    harness.press(start);
    // The finger moves 25 up in two steps. The list follows by the full 25, including the first
    // 12, and the release chooses no level.
    harness.drag(start + stage::Vec2{0, 12});
    harness.drag(start + stage::Vec2{0, 25});
    harness.release(start + stage::Vec2{0, 25});
    EXPECT_FLOAT_EQ(table->getContentOffset().y, before + 25);
    EXPECT_EQ(UserData::sharedUserData()->getCurrentLevel(), 1);
    EXPECT_EQ(map->getSelectedLayer(), nullptr);

    // The row has moved with the list, so its centre is looked up again.
    start = ScreenHarness::centreOf(*button(14));
    harness.press(start);
    // Moving 15 sideways and 15 up before letting go still counts as a tap, so an unsteady finger
    // opens the dialog.
    harness.drag(start + stage::Vec2{15, 15});
    harness.release(start + stage::Vec2{15, 15});
    EXPECT_EQ(UserData::sharedUserData()->getCurrentLevel(), 14);
    ASSERT_NE(map->getSelectedLayer(), nullptr);
    EXPECT_EQ(map->getSelectedLayer()->getParent(), map);
    EXPECT_EQ(map->getSelectedLayer()->getZOrder(), 18);
    EXPECT_GE(harness.effectPlays("btn"), 1);
}

TEST_F(LevelShooterLayerTest, ALockedLevelAndARowCutOffUnderTheTopBarStartNothing) {
    useLevels(20, 20);
    ASSERT_NE(open(14, 1), nullptr);
    harness.tap(ScreenHarness::centreOf(*button(15)));
    EXPECT_EQ(map->getSelectedLayer(), nullptr);

    stage::TableView* table = map->getTableView();
    // The centre of the first row lies 82.5 below the view's upper edge. Scrolling by 100 puts it
    // 17.5 above that edge, where the button still exists but must not react.
    table->setContentOffset(table->getContentOffset() + stage::Vec2{0, 100}); // level 13 half under the bar
    harness.frames(1);
    stage::Vec2 aboveTheView = ScreenHarness::centreOf(*button(13));
    // Makes sure that the tap really lands outside the view; otherwise the checks after it would
    // test an ordinary tap.
    ASSERT_GT(aboveTheView.y, table->getPosition().y + table->getViewSize().height);
    harness.tap(aboveTheView);
    EXPECT_EQ(map->getSelectedLayer(), nullptr);
    EXPECT_EQ(UserData::sharedUserData()->getCurrentLevel(), 1);
}

TEST_F(LevelShooterLayerTest, StartingLevel3GoesToTheLoadingScene) {
    useLevels(20, 20);
    ASSERT_NE(open(14, 1), nullptr);
    stage::Scene* mapScene = ScreenHarness::runningScene();
    // The list opens on levels 13 to 18, so it is scrolled to the top and given a frame before the
    // row for level 3 is looked up.
    map->getTableView()->setContentOffset(map->getTableView()->minContainerOffset()); // levels 1-6
    harness.frames(1);
    harness.tap(ScreenHarness::centreOf(*button(3)));
    ASSERT_NE(map->getSelectedLayer(), nullptr);
    EXPECT_EQ(UserData::sharedUserData()->getCurrentLevel(), 3);

    // Stands in for the start button of the dialog. The map reacts to the message by starting the
    // current level, which the tap has set to 3.
    stage::NotificationCenter::getInstance().postNotification("selected_play_msg");
    harness.frames(2);
    stage::Scene* now = ScreenHarness::runningScene();
    EXPECT_NE(now, mapScene);
    EXPECT_NE(findNode<LoadLevelLayer>(now), nullptr);
}

TEST_F(LevelShooterLayerTest, StartingLevel8ShowsTheGiftBoxOnTheMap) {
    useLevels(20, 20);
    ASSERT_NE(open(14, 1), nullptr);
    stage::Scene* mapScene = ScreenHarness::runningScene();
    // Six rows below the top, so the view shows levels 7 to 12 and level 8 can be tapped.
    map->getTableView()->setContentOffset(map->getTableView()->minContainerOffset() +
                                          stage::Vec2{0, 6 * 165});
    harness.frames(1);
    harness.tap(ScreenHarness::centreOf(*button(8)));
    ASSERT_EQ(UserData::sharedUserData()->getCurrentLevel(), 8);

    stage::NotificationCenter::getInstance().postNotification("selected_play_msg");
    harness.frames(2);
    // Unlike level 3, level 8 does not leave the map at once: the scene stays and the gift box
    // comes first.
    EXPECT_EQ(ScreenHarness::runningScene(), mapScene);
    Giftbox* gift = nullptr;
    // Only the scene's own children are searched, since the box must be added to the scene and not
    // to the map layer. The loop keeps the first one it meets.
    for (stage::Node* child : mapScene->getChildren()) {
        gift = gift ? gift : dynamic_cast<Giftbox*>(child);
    }
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getZOrder(), 500);
}

TEST_F(LevelShooterLayerTest, TheGiftFlagOffersTheGiftBoxSoonAfterOpening) {
    useLevels(20, 20);
    // Set after useLevels, because that call destroys the shared game data, and before open,
    // because the map acts on the flag soon after it appears.
    GlobalData::sharedGlobalData()->setGiftShow(true);
    ASSERT_NE(open(14, 8), nullptr);
    stage::Scene* scene = ScreenHarness::runningScene();
    // The box comes with a short delay: it is not there after 0.2 seconds but is after 0.4.
    harness.seconds(0.2f);
    EXPECT_EQ(findNode<Giftbox>(scene), nullptr);
    harness.seconds(0.2f);
    EXPECT_NE(findNode<Giftbox>(scene), nullptr);
}

TEST_F(LevelShooterLayerTest, CloselayerClosesOnlyADialogThatIsStillOpen) {
    useLevels(5, 5);
    ASSERT_NE(open(3, 1), nullptr);
    // The result tells whether a dialog was closed, so it is false before one has been opened and
    // again on a second call.
    EXPECT_FALSE(map->closelayer(nullptr));
    harness.tap(ScreenHarness::centreOf(*button(2)));
    LevelBubbleeSelected* dialog = map->getSelectedLayer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(map->closelayer(nullptr));
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(map->closelayer(nullptr));

    harness.tap(ScreenHarness::centreOf(*button(2)));
    ASSERT_NE(map->getSelectedLayer(), nullptr);
    // Having opened a dialog is not enough for closelayer to return true; the dialog must still be
    // on the map.
    map->getSelectedLayer()->removeFromParent(); // the dialog leaves by itself (to the purchase dialog)
    EXPECT_FALSE(map->closelayer(nullptr));
}

TEST_F(LevelShooterLayerTest, TheSkillPurchaseRoundTripReopensTheLevelStartDialog) {
    useLevels(5, 5);
    ASSERT_NE(open(3, 1), nullptr);
    harness.tap(ScreenHarness::centreOf(*button(2)));
    map->getSelectedLayer()->removeFromParent();
    stage::NotificationCenter::getInstance().postNotification("selected_addskill_msg");
    BuyTool* buy = findNode<BuyTool>(map);
    ASSERT_NE(buy, nullptr);
    // Above the level start dialog, which has order 18.
    EXPECT_EQ(buy->getZOrder(), 20);
    // Either message brings the level start dialog back. Both are posted in a row without closing
    // it in between, so the second finds a dialog already open.
    for (const char* message : {"buy_close_msg", "buy_xn_nnn_msg"}) {
        stage::NotificationCenter::getInstance().postNotification(message);
        ASSERT_NE(map->getSelectedLayer(), nullptr) << message;
        int dialogs = 0;
        for (stage::Node* child : map->getChildren()) {
            dialogs += dynamic_cast<LevelBubbleeSelected*>(child) != nullptr;
        }
        EXPECT_EQ(dialogs, 1) << message; // a second notification replaces the dialog
    }
}

TEST_F(LevelShooterLayerTest, ClosingThePurchaseDialogBringsBackTheLevelStartDialog) {
    useLevels(5, 5);
    ASSERT_NE(open(3, 1), nullptr);
    harness.tap(ScreenHarness::centreOf(*button(2)));
    map->getSelectedLayer()->removeFromParent();
    stage::NotificationCenter::getInstance().postNotification("selected_addskill_msg");
    ASSERT_NE(findNode<BuyTool>(map), nullptr);
    // The purchase dialog is not one that closelayer handles, so it reports nothing closed and
    // closePurchaseDialog is needed.
    EXPECT_FALSE(map->closelayer(nullptr));
    EXPECT_TRUE(map->closePurchaseDialog());
    // The purchase dialog is given 30 frames to go before the map is searched for it.
    harness.frames(30);
    EXPECT_EQ(findNode<BuyTool>(map), nullptr);
    EXPECT_NE(map->getSelectedLayer(), nullptr);
}

TEST_F(LevelShooterLayerTest, TheCoinLabelShowsTheBalanceAndANegativeOneAsZero) {
    UserData::sharedUserData()->SetUserGold(-40);
    ASSERT_NE(open(1, 1), nullptr);
    auto* coins = dynamic_cast<stage::AtlasLabel*>(topWidget("AtlasLabel_coins"));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getString(), "0");

    // A new balance alone is not what the test relies on: the message posted next makes the map
    // write the label again.
    GlobalData::sharedGlobalData()->SetUserGold(250);
    stage::NotificationCenter::getInstance().postNotification("shop_499_msg");
    EXPECT_EQ(coins->getString(), "250");
    EXPECT_NE(findNode<stage::Armature>(map), nullptr); // the coins fly in
}

TEST_F(LevelShooterLayerTest, TopBarButtonsHandTheirTagsToTheDelegate) {
    // Given before open, because without videos or offers the two coin buttons are switched off
    // and could not be tapped.
    harness.host->setAnswer("callIsVideoReady", true);
    ASSERT_NE(open(1, 1), nullptr);
    RecordingDelegate delegate;
    map->setDelegate(&delegate);
    for (const char* name : {"btn_back", "btn_coins", "btn_FreeCoins"}) {
        ASSERT_TRUE(harness.tapWidget(topWidget(name))) << name;
        harness.frames(3);
    }
    // The sender is the map, not the button, so a delegate tells the requests apart by tag alone.
    const std::vector<std::pair<int, stage::Node*>> expected = {{1981, map}, {1982, map}, {199982, map}};
    EXPECT_EQ(delegate.calls, expected);
    EXPECT_EQ(harness.effectPlays("btn"), 3);
    EXPECT_FLOAT_EQ(topWidget("btn_FreeCoins")->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(topWidget("btn_back")->getScale(), 1.0f);
}

TEST_F(LevelShooterLayerTest, WithoutADelegateTheBackButtonClosesTheMap) {
    ASSERT_NE(open(1, 1), nullptr);
    // Holds a reference of its own, since leaving the scene could otherwise destroy the map before
    // getParent is called on it.
    stage::RefPtr<LevelShooterLayer> keep(map);
    ASSERT_TRUE(harness.tapWidget(topWidget("btn_back")));
    EXPECT_EQ(map->getParent(), nullptr);
}

TEST_F(LevelShooterLayerTest, WithoutVideosOrOffersTheCoinButtonsAreOff) {
    ASSERT_NE(open(1, 1), nullptr);
    EXPECT_FALSE(topWidget("btn_coins")->isEnabled());
    EXPECT_FALSE(topWidget("btn_add")->isVisible());
    EXPECT_FALSE(topWidget("btn_FreeCoins")->isVisible());
    EXPECT_FALSE(topWidget("btn_FreeCoins")->isEnabled());

    // An offer alone is enough to turn the buttons on. The map is opened again, and topWidget then
    // looks in the new one.
    harness.host->setAnswer("hasOffer", true);
    ASSERT_NE(open(1, 1), nullptr);
    EXPECT_TRUE(topWidget("btn_coins")->isEnabled());
    EXPECT_TRUE(topWidget("btn_add")->isVisible());
    EXPECT_TRUE(topWidget("btn_FreeCoins")->isVisible());
}

// Not a test of the fixture, because that one already holds a harness with the default frame, and
// this one needs a wide frame from the start.
TEST(LevelShooterLayerWideTest, OnAWideScreenTheRowsAndTheBarAreCentred) {
    ScreenHarness harness({1536, 2048});
    stage::Scene* scene = stage::Scene::create();
    LevelShooterLayer* map = LevelShooterLayer::create();
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    harness.run(scene);
    EXPECT_FLOAT_EQ(LevelShooterLayer::tableHeight(), 990);
    EXPECT_FLOAT_EQ(map->getTableView()->getViewSize().width, 960);
    stage::TableViewCell* cell = map->getTableView()->cellAtIndex(0);
    auto* sprite = findNode<LevelBubbleSprite>(cell);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(ScreenHarness::centreOf(*sprite->getItem()).x, 480);
    // Centres a bar 720 wide in the 960 of the view: (960 - 720) / 2 = 120. The row's button is at
    // 960 / 2 = 480 in the same way.
    EXPECT_FLOAT_EQ(map->getTopBar()->getPosition().x, 120);
}

} // namespace
