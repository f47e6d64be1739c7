/*
 * Checks the gift box from the random draw up to the level that receives the shots. The draw is a
 * plain function of a number u and the gifts given before, so its table is tested directly and
 * then by many draws. The box itself keeps its gift in GlobalData and its click state in static
 * members, which outlive any single box. A tap on the chest draws and shows a gift, closing drops
 * it, and playing carries it through the loading scene into the level.
 */
#include "ui/Giftbox.h"

#include "app/GameBubbleScene.h"
#include "app/LoadLevelLayer.h"
#include "data/GlobalData.h"
#include "data/LevelData.h"
#include "level/GameBubbleshooterLayer.h"
#include "profile/UserData.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/Texture.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/TouchGroup.h"
#include "support/ScreenHarness.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using screen_test::ScreenHarness;

// The odds of the gift table: over r = 0..98, below d one shot, below e three, otherwise five.
std::array<double, 3> expectedShares(int giftsBefore) {
    // With no earlier gift d is 20 and e is 80, which gives shares of 20, 60 and 19 out of 99.
    // After four gifts d reaches 0 and e stays at 60 from then on: 0, 60 and 39 out of 99.
    const int d = 20 - 5 * giftsBefore;
    const int e = d > 0 ? 80 - 5 * giftsBefore : 60;
    const int one = d > 0 ? d : 0;
    return {one / 99.0, (e - one) / 99.0, (99 - e) / 99.0};
}

TEST(GiftDrawTest, TheThresholdsFallByFiveWithEveryGiftUntilTheSingleShotIsGone) {
    struct Case {
        int giftsBefore, r, shots;
    };
    // The rows stand on both sides of each threshold. The rows for nine gifts check that the odds
    // no longer move after the fourth.
    const Case cases[] = {
        {0, 0, 1},  {0, 19, 1}, {0, 20, 3}, {0, 79, 3}, {0, 80, 5}, {0, 98, 5}, {1, 14, 1},
        {1, 15, 3}, {1, 74, 3}, {1, 75, 5}, {3, 4, 1},  {3, 5, 3},  {3, 64, 3}, {3, 65, 5},
        {4, 0, 3},  {4, 59, 3}, {4, 60, 5}, {9, 0, 3},  {9, 59, 3}, {9, 60, 5},
    };
    for (const Case& c : cases) {
        // Half a step is added so that u falls in the middle of the range for r. For r = 19, u *
        // 99 is 19.5, and rounding cannot push it over to 20.
        EXPECT_EQ(drawGiftShots((c.r + 0.5) / 99.0, c.giftsBefore), c.shots)
            << "r " << c.r << " after " << c.giftsBefore << " gifts";
    }
    // u just below 1 is still r = 98.
    EXPECT_EQ(drawGiftShots(2147483647.0 / 2147483648.0, 0), 5);
}

TEST(GiftDrawTest, ManyDrawsMatchTheOddsOfTheTable) {
    constexpr int kDraws = 99000;
    for (int giftsBefore = 0; giftsBefore <= 4; ++giftsBefore) {
        // A fixed seed for each number of gifts makes the counts the same on every run.
        srand48(2024 + giftsBefore);
        std::array<int, 3> counts{};
        for (int i = 0; i < kDraws; ++i) {
            // lrand48 gives 0 to 2^31 - 1, so u can be 0 but stays below 1.
            const double u = static_cast<double>(lrand48()) / 2147483648.0;
            const int shots = drawGiftShots(u, giftsBefore);
            ASSERT_TRUE(shots == 1 || shots == 3 || shots == 5);
            // Integer division turns 1, 3 and 5 into the indexes 0, 1 and 2. The assertion above
            // keeps any other value from indexing outside the array.
            ++counts[static_cast<std::size_t>(shots / 2)];
        }
        const std::array<double, 3> expected = expectedShares(giftsBefore);
        for (std::size_t k = 0; k < 3; ++k) {
            // The standard error of a share over 99000 draws is at most about 0.0016, so 0.006
            // leaves room for chance and still notices a threshold that is off by one, about
            // 0.0101.
            EXPECT_NEAR(counts[k] / static_cast<double>(kDraws), expected[k], 0.006)
                << 2 * k + 1 << " shots after " << giftsBefore << " gifts";
        }
        if (giftsBefore == 4) {
            EXPECT_EQ(counts[0], 0) << "no single shot after four gifts";
        }
    }
}

class GiftboxTest : public ::testing::Test {
protected:
    GiftboxTest() {
        // These members are static, so a test that ends during the chest animation would leave the
        // chest shut for the next one. They are reset before and after each test.
        Giftbox::click_time = 0;
        Giftbox::Can_click_refresh = true;
    }
    ~GiftboxTest() override {
        Giftbox::click_time = 0;
        Giftbox::Can_click_refresh = true;
    }

    /// A gift box on a running scene, opened.
    Giftbox* open() {
        // The scene is started once, so a test can open a second box where the first one was.
        if (!scene) {
            scene = harness.run();
        }
        Giftbox* box = Giftbox::create();
        EXPECT_NE(box, nullptr);
        if (box) {
            scene->addChild(box);
            harness.seconds(0.5f); // "Add"
        }
        return box;
    }
    void tapChest(Giftbox* box) { harness.tap(ScreenHarness::centreOf(*box->getChestHolder())); }
    stage::Widget* button(Giftbox* box, const char* name) {
        return box->getLayoutGroup()->findWidgetByName(name);
    }
    static int prizes(Giftbox* box) {
        int n = 0;
        for (stage::Node* child : box->getChestHolder()->getChildren()) {
            // The chest holder carries this same tag, but only its children are counted, so the
            // result is the number of gifts on show.
            n += child->getTag() == kGiftboxGiftTag;
        }
        return n;
    }

    ScreenHarness harness;
    stage::Scene* scene = nullptr;
};

TEST_F(GiftboxTest, EntryClearsTheGiftAndShowsTheLevel) {
    GlobalData::sharedGlobalData()->setGiftBubbleNum(5);
    GlobalData::sharedGlobalData()->setGiftShow(true);
    UserData::sharedUserData()->setCurrentLevel(17);
    Giftbox* box = open();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getGiftShow());
    auto* level =
        dynamic_cast<stage::AtlasLabel*>(box->getLayoutGroup()->findWidgetByName("AtlasLabel_level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "17");
    EXPECT_EQ(box->getChestHolder()->getTag(), kGiftboxGiftTag);
    EXPECT_EQ(harness.effectPlays("target"), 1);
}

TEST_F(GiftboxTest, TheChestGivesAGiftAndStaysShutWhileItsAnimationRuns) {
    Giftbox* box = open();
    ASSERT_NE(box, nullptr);
    tapChest(box);
    EXPECT_EQ(harness.effectPlays("ui_open_chest"), 1);
    EXPECT_EQ(harness.host->callCount("showGiftAd"), 1);
    // The gift is stored at the tap, not at the end of the animation, so it can be read at once
    // and must match the picture.
    const int shots = GlobalData::sharedGlobalData()->getGiftBubbleNum();
    EXPECT_TRUE(shots == 1 || shots == 3 || shots == 5) << shots;
    ASSERT_EQ(prizes(box), 1);
    auto* prize = dynamic_cast<stage::Sprite*>(box->getChestHolder()->getChildByTag(kGiftboxGiftTag));
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->getTexture()->getName(), "UI/UI/ADplay/" + std::to_string(shots) + ".png");
    EXPECT_FALSE(Giftbox::Can_click_refresh);
    EXPECT_EQ(Giftbox::click_time, 0);

    tapChest(box); // the gift is still being shown
    EXPECT_EQ(harness.effectPlays("ui_open_chest"), 1);
    EXPECT_EQ(harness.host->callCount("showGiftAd"), 1);

    // The end of the animation counts the click and opens the chest again; until then both static
    // members stay as they were.
    harness.seconds(1.5f);
    EXPECT_TRUE(Giftbox::Can_click_refresh);
    EXPECT_EQ(Giftbox::click_time, 1);

    tapChest(box); // a new gift replaces the first
    EXPECT_EQ(harness.host->callCount("showGiftAd"), 2);
    EXPECT_EQ(prizes(box), 1);
    harness.seconds(1.5f);
    EXPECT_EQ(Giftbox::click_time, 2);
}

TEST_F(GiftboxTest, ClosingDuringTheAnimationDropsTheGiftAndLeavesLaterChestsOpen) {
    Giftbox* first = open();
    ASSERT_NE(first, nullptr);
    tapChest(first);
    EXPECT_GT(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
    harness.tapWidget(button(first, "btn_close"));
    harness.seconds(0.5f);
    EXPECT_EQ(screen_test::findNode<Giftbox>(scene), nullptr);
    // The box left before its animation ended, yet the click must be counted and the chest
    // released. Otherwise the static flag would keep the chest of every later box shut.
    EXPECT_TRUE(Giftbox::Can_click_refresh);
    EXPECT_EQ(Giftbox::click_time, 1);
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0)
        << "the shots belong to the level the box opened for, which did not start";

    Giftbox* second = open();
    ASSERT_NE(second, nullptr);
    tapChest(second);
    EXPECT_EQ(harness.host->callCount("showGiftAd"), 2);
}

TEST_F(GiftboxTest, CloseJustClosesTheBox) {
    Giftbox* box = open();
    ASSERT_NE(box, nullptr);
    harness.tapWidget(button(box, "btn_close"));
    EXPECT_EQ(harness.effectPlays("btn"), 1);
    EXPECT_EQ(box->getParent(), scene) << "\"Remove\" runs first";
    harness.seconds(0.5f);
    EXPECT_EQ(ScreenHarness::runningScene(), scene);
    EXPECT_EQ(screen_test::findNode<Giftbox>(scene), nullptr);
}

TEST_F(GiftboxTest, PlayClosesTheBoxAndStartsTheLevel) {
    Giftbox* box = open();
    ASSERT_NE(box, nullptr);
    tapChest(box);
    harness.tapWidget(button(box, "btn_ADplay"));
    EXPECT_EQ(harness.effectPlays("btn"), 1);
    harness.seconds(0.5f);
    stage::Scene* running = ScreenHarness::runningScene();
    // The old scene may be gone by now, so its pointer is only compared.
    ASSERT_NE(running, scene);
    EXPECT_NE(screen_test::findNode<LoadLevelLayer>(running), nullptr) << "through the loading scene";
    const int gift = GlobalData::sharedGlobalData()->getGiftBubbleNum();
    EXPECT_GT(gift, 0);
    harness.seconds(2.5f);
    auto* level =
        dynamic_cast<GameBubbleScene*>(ScreenHarness::runningScene()->getChildByTag(kGameBubbleSceneTag));
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->getGameLayer(), nullptr);
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0) << "the level took the gift";
    // The gift is added to the level's own number: a gift of 3 on a level with 25 shots gives 28.
    EXPECT_EQ(level->getGameLayer()->getBallNumber(), LevelData::getInstance()->getBallNumber() + gift);
}

} // namespace
