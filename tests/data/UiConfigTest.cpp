/*
 * Checks how one JSON file fills the shared UI settings: shop packs, skills, score styles, guide
 * pages and single numbers. InitUiConfig returns whether the file was read. Until one is read the
 * start values hold, and a failed read leaves them alone. A successful read replaces everything,
 * so a member the file lacks becomes 0 or empty and does not keep its old value.
 */
#include "data/UiConfig.h"

#include "data/GameDataTestFixture.h"

namespace {

class UiConfigTest : public GameDataTestFixture {
protected:
    UiConfig& config() { return *UiConfig::getInstance(); }
};

TEST_F(UiConfigTest, StartValuesHoldUntilAFileIsRead) {
    EXPECT_FALSE(config().getIsDebug());
    EXPECT_EQ(config().getRated(), 10);
    EXPECT_EQ(config().getNoRate(), 5);
    EXPECT_EQ(config().getRateLoseTime(), 10);
    EXPECT_EQ(config().getInitGold(), 0);
    EXPECT_EQ(config().getLevelCount(), 0);
    EXPECT_EQ(config().getExtraBubbleNumber(), 3);
    EXPECT_TRUE(config().getShopConfigs().empty());

    // Both failures, a missing file and JSON cut off inside a list, come before any good read, so
    // the 10 checked afterwards can only be the start value.
    EXPECT_FALSE(config().InitUiConfig("UI/absent.json"));
    writeFile("UI/broken.json", "{\"shop\": [");
    EXPECT_FALSE(config().InitUiConfig("UI/broken.json"));
    EXPECT_EQ(config().getRated(), 10);
    EXPECT_EQ(warningsContaining("UI/broken.json: not valid JSON"), 1);
}

TEST_F(UiConfigTest, ReadsEveryMemberOfTheFile) {
    ASSERT_TRUE(config().InitUiConfig("UI/ui_cfg.json"));
    EXPECT_EQ(config().getInitGold(), 250);
    EXPECT_EQ(config().getLevelCount(), 3);
    // The start value was 10, so the 0 shows that reading does not fall back to start values for
    // absent members.
    EXPECT_EQ(config().getRated(), 0) << "an absent number reads as 0 once a file is read";
    EXPECT_EQ(config().getRateLoseTime(), 4);
    ASSERT_EQ(config().getInitSkills().size(), 2u);
    EXPECT_EQ(config().getInitSkills()[1].skillth, 4);
    EXPECT_EQ(config().getInitSkills()[1].num, 5);
    ASSERT_EQ(config().getShopConfigs().size(), 5u);
    EXPECT_EQ(config().getShopConfigs()[1].goldnumber, 500);
    EXPECT_FLOAT_EQ(config().getShopConfigs()[1].price, 4.99f);
    EXPECT_EQ(config().getShopConfigs()[1].discountstr, "+10%");
    EXPECT_EQ(config().getSelectedSkill().second, 1);
    EXPECT_FLOAT_EQ(config().getSelectedSkill().tscal, 0.7f);
    EXPECT_EQ(config().getMainSkill().three, 5);
    EXPECT_FLOAT_EQ(config().getMainSkill().tscal, 0.0f);
    ASSERT_EQ(config().getGoalMaps().size(), 1u);
    // The underscore is there because static is a C++ keyword and cannot name a field.
    EXPECT_EQ(config().getGoalMaps()[0].static_, "star_Static");
    EXPECT_EQ(config().getGoalMaps()[0].collect, "star_Collect");
    EXPECT_EQ(config().getAdd5GoldNumber(), 90);
    EXPECT_EQ(config().getAdd5BubbleNumber(), 5);
    ASSERT_EQ(config().getScoreParams().size(), 1u);
    EXPECT_TRUE(config().getScoreParams()[0].setcolor);
    EXPECT_EQ(config().getScoreParams()[0].colorg, 128);
    EXPECT_FLOAT_EQ(config().getScoreParams()[0].scaly, 0.75f);
    ASSERT_EQ(config().getBigScoreParams().size(), 1u);
    EXPECT_FALSE(config().getBigScoreParams()[0].setcolor);
    EXPECT_EQ(config().getBigScoreParams()[0].atlaspng, "big.png");
    EXPECT_EQ(config().getLaveBubbleParam().atlaspng, "shots.png");
    EXPECT_FLOAT_EQ(config().getLaveBubbleParam().scal, 1.1f);
    EXPECT_EQ(config().getLaveBubbleColors()[0].num, 6);
    EXPECT_EQ(config().getSelectedNotices()[0].noticestr, "Free the cats!");
    EXPECT_EQ(config().getMainLvParam().colorb, 3);
    EXPECT_TRUE(config().getComboArmParams()[0].current);
    EXPECT_TRUE(config().getComboFonts().empty());
    // One wrong member does not fail the read: the list is left empty, one line is logged and the
    // other members are filled as usual.
    EXPECT_TRUE(config().getEncourages().empty()) << "a member that is not a list reads as empty";
    EXPECT_EQ(warningsContaining("\"encourage\" is not a list"), 1);
}

// A skill has room for exactly three packs, at indexes 0 to 2. The first skill lists four, so the
// last is dropped with one log line. The second lists fewer, and its unused places keep an empty
// picpath, which is how they can be told from filled ones.
TEST_F(UiConfigTest, SkillPacksKeepThreeAndTruncateTheirCounts) {
    ASSERT_TRUE(config().InitUiConfig("UI/ui_cfg.json"));
    ASSERT_EQ(config().getSkillItems().size(), 2u);
    const SKILLITEMS& first = config().getSkillItems()[0];
    EXPECT_EQ(first.skillth, 0);
    EXPECT_EQ(first.param[0].picpath, "a.png");
    EXPECT_EQ(first.param[1].beishunumber, 2);
    EXPECT_EQ(first.param[2].beishunumber, -1);
    EXPECT_EQ(first.param[2].picpath, "c.png") << "the fourth pack is dropped";
    EXPECT_EQ(warningsContaining("skill 0 has 4 packs"), 1);
    const SKILLITEMS& second = config().getSkillItems()[1];
    EXPECT_EQ(second.param[0].goldnumber, 80);
    EXPECT_EQ(second.param[1].picpath, "") << "missing packs stay empty";
}

// getHaveGuid tells whether a level has pages of its own. getGuidPicArray always gives an entry
// back, so its result alone does not show that.
TEST_F(UiConfigTest, GuidePagesAreFoundByLevelWithTheFirstLevelsAsFallback) {
    EXPECT_FALSE(config().getHaveGuid(2));
    // Before any file is read there is no first level to fall back on, so the result is an entry
    // without pages.
    EXPECT_TRUE(config().getGuidPicArray(2).picarray.empty()) << "no guides at all: no pages";
    ASSERT_TRUE(config().InitUiConfig("UI/ui_cfg.json"));
    EXPECT_TRUE(config().getHaveGuid(2));
    EXPECT_TRUE(config().getHaveGuid(5));
    EXPECT_FALSE(config().getHaveGuid(1));
    ASSERT_EQ(config().getGuidPicArray(2).picarray.size(), 2u);
    EXPECT_EQ(config().getGuidPicArray(2).picarray[1].picname, "guid_finger");
    EXPECT_EQ(config().getGuidPicArray(2).picarray[1].fontsize, 28);
    EXPECT_EQ(config().getGuidPicArray(5).picarray[0].noticestr, "Stars");
    // Level 3 gets the entry of level 2, the first in the list; the level field shows whose pages
    // they are.
    EXPECT_EQ(config().getGuidPicArray(3).level, 2);
}

TEST_F(UiConfigTest, ReadingAgainReplacesTheLists) {
    ASSERT_TRUE(config().InitUiConfig("UI/ui_cfg.json"));
    // This file holds only a shop list, so anything else still set after the second read would be
    // left over from the first. The guides become empty and the starting gold goes from 250 to 0.
    writeFile("UI/other.json",
              R"({"shop": [{"pricestr": "1", "goldstr": "1", "goldnumber": 7, "discountstr": ""}]})");
    ASSERT_TRUE(config().InitUiConfig("UI/other.json"));
    ASSERT_EQ(config().getShopConfigs().size(), 1u);
    EXPECT_EQ(config().getShopConfigs()[0].goldnumber, 7);
    EXPECT_TRUE(config().getGuidParams().empty());
    EXPECT_EQ(config().getInitGold(), 0);
    // A shop of one pack is logged as unusual, but the read succeeds and the pack is kept.
    EXPECT_EQ(warningsContaining("UI/other.json: \"shop\" has 1 coin packs"), 1);
}

} // namespace
