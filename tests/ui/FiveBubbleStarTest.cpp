/*
 * Shows the prompt after a won or a lost level and checks which part is visible, what each answer
 * stores and when the prompt leaves. open() sets the level's result before it creates the prompt,
 * because that result decides the part shown. Answers are read back from UserDefault and from the
 * calls recorded by the host.
 */
#include "ui/FiveBubbleStar.h"

#include "data/GlobalData.h"
#include "stage/Scene.h"
#include "stage/UserDefault.h"
#include "support/ScreenHarness.h"

#include <gtest/gtest.h>

namespace {

class FiveBubbleStarTest : public ::testing::Test {
protected:
    FiveBubbleStar* open(bool won) {
        GlobalData::sharedGlobalData()->setGameWin(won);
        // A second call in the same test adds its prompt to the scene that already runs.
        if (!scene) {
            scene = harness.run();
        }
        FiveBubbleStar* prompt = FiveBubbleStar::create();
        EXPECT_NE(prompt, nullptr);
        if (prompt) {
            scene->addChild(prompt, 34);
            harness.seconds(0.5f); // "Add" has played
        }
        return prompt;
    }
    static int rateLevel() {
        // The fallback of -1 tells a level that was never stored from a real one.
        return stage::UserDefault::getInstance().getIntegerForKey("HAVE_RATE_LEVEL", -1);
    }
    static bool rated() { return stage::UserDefault::getInstance().getBoolForKey("HAVE_RATE", false); }
    // Reads the prompt itself, so a test that asks after the prompt may have left must retain it
    // first and release it at the end.
    bool present(FiveBubbleStar* prompt) { return prompt->getParent() != nullptr; }

    screen_test::ScreenHarness harness;
    stage::Scene* scene = nullptr;
};

TEST_F(FiveBubbleStarTest, TheWonLevelAsksToRateAndTheLostOneOffersShots) {
    for (bool won : {true, false}) {
        FiveBubbleStar* prompt = open(won);
        ASSERT_NE(prompt, nullptr);
        // Both parts exist in either case; only their visibility differs.
        ASSERT_TRUE(prompt->widget("rate") && prompt->widget("reborn"));
        EXPECT_EQ(prompt->widget("rate")->isVisible(), won);
        EXPECT_EQ(prompt->widget("reborn")->isVisible(), !won);
    }
}

TEST_F(FiveBubbleStarTest, DecliningMovesTheNextPromptFiveLevelsOn) {
    FiveBubbleStar* prompt = open(true);
    ASSERT_NE(prompt, nullptr);
    prompt->retain();
    harness.tapWidget(prompt->widget("btn_close"));
    // Stored at the tap itself, before the closing has played: 8 + 5 = 13.
    EXPECT_EQ(rateLevel(), 13); // from 8
    EXPECT_FALSE(rated());
    EXPECT_EQ(harness.effectPlays("btn"), 0);
    harness.seconds(0.5f);
    EXPECT_FALSE(present(prompt));
    prompt->release();
}

TEST_F(FiveBubbleStarTest, RatingOpensTheStoreOnceAndClosesASecondLater) {
    FiveBubbleStar* prompt = open(false);
    ASSERT_NE(prompt, nullptr);
    prompt->retain();
    harness.tapWidget(prompt->widget("btn_rate"));
    EXPECT_TRUE(prompt->getIsBusy());
    EXPECT_EQ(harness.host->callCount("callViewInMarket"), 1);
    EXPECT_TRUE(rated());
    // Rating moves the level by 10 where declining moves it by 5: 8 + 10 = 18.
    EXPECT_EQ(rateLevel(), 18); // from 8
    harness.seconds(0.5f);
    EXPECT_FALSE(prompt->getIsBusy());

    // The busy flag has cleared but the answer is given: a second tap counts nothing.
    harness.tapWidget(prompt->widget("btn_rate"));
    EXPECT_EQ(harness.host->callCount("callViewInMarket"), 1);
    EXPECT_EQ(rateLevel(), 18);
    EXPECT_TRUE(present(prompt));
    // Brings the time since the first tap to about 1.5 s, past the second after which the prompt
    // closes.
    harness.seconds(1.0f);
    EXPECT_FALSE(present(prompt));
    prompt->release();
}

TEST_F(FiveBubbleStarTest, AnEarlierAnswerCountsFromWhereItLeft) {
    // Stored before the prompt opens, so the answer counts from 20 and not from 8: 20 + 5 = 25.
    stage::UserDefault::getInstance().setIntegerForKey("HAVE_RATE_LEVEL", 20);
    FiveBubbleStar* prompt = open(true);
    ASSERT_NE(prompt, nullptr);
    harness.tapWidget(prompt->widget("btn_close"));
    EXPECT_EQ(rateLevel(), 25);
}

} // namespace
