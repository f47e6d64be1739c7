/*
 * Opens small generated levels in a harness and checks which dialog covers the board, when one may
 * open, and what each does to skills, shots, coins and saved progress. A test builds a level,
 * waits until it is playable, then acts through HUD taps, the back key, notifications or direct
 * calls on the level layer. It reads the outcome from tagged child nodes, the level phase and the
 * shared GlobalData, UserData and UserDefault stores. Those stores are singletons, so a value set
 * for one pass of a loop has to be set again or put back where the next pass depends on it.
 */
#include "app/LoadLevelLayer.h"
#include "app/MainBubbleScene.h"
#include "level/GuidUi.h"
#include "profile/UserData.h"
#include "stage/LabelAtlas.h"
#include "stage/armature/Armature.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/LoadingBar.h"
#include "stage/ui/TextLabel.h"
#include "support/LevelHarness.h"
#include "support/ScreenHarness.h"
#include "ui/BuyTool.h"
#include "ui/FiveBubbleStar.h"
#include "ui/FreeGetBubbles.h"
#include "ui/GameBubbleResult.h"
#include "ui/PauseBubbleGame.h"

#include <gtest/gtest.h>

using board_test::LevelBuilder;
using board_test::LevelHarness;
using screen_test::findNode;

namespace {

// Eleven cells of one key, none of them the "hong" that open() loads as the shot, so goals that
// count "hong" bubbles get nothing from this row.
const char* const kBlueRow = "lan lan lan lan lan lan lan lan lan lan lan";
// The in-level skills of the configuration ("mainskill"): bomb, fireball, rainbow ball.
constexpr int kBombSkill = 3;
// The HUD counts the same skills from 1: main_skill2_pic and isSkillArmed(2) belong to skill 4, so
// a HUD slot is the skill number less 2.
constexpr int kFireSkill = 4;
constexpr int kRainbowSkill = 5;

// Holds the harness and the small helpers the tests share. A test that needs its own first row, or
// the guide pages left open, calls h.open() itself instead of the fixture's open().
class GameBubbleshooterLayerDialogsTest : public ::testing::Test {
protected:
    // Takes the builder by value and adds the row and the shot to it, so callers give only what
    // differs, such as goal, stars or ball count. The checks are EXPECT and not ASSERT because
    // ASSERT returns without a value, which a function returning a reference cannot do.
    GameBubbleshooterLayer& open(int number = 901, LevelBuilder build = LevelBuilder()) {
        build.row(0, kBlueRow).shots({"hong"});
        EXPECT_TRUE(h.open(build, number));
        EXPECT_TRUE(h.untilPlayable());
        h.dismissTutorial(); // levels 1 to 3 have guide pages
        return *h.controller;
    }
    GameBubbleshooterLayer& level() { return *h.controller; }
    // Counts effects in the null audio's call log. The slash before the name and the dot after it
    // bound the file name, so "btn" counts "/btn." but not "/btn_x.". The log is not cleared here,
    // so the result is a running total, not the plays since the last check.
    int played(const std::string& name) {
        int n = 0;
        for (const std::string& call : h.backend().nullAudio().calls()) {
            n += call.rfind("playEffect ", 0) == 0 && call.find("/" + name + ".") != std::string::npos;
        }
        return n;
    }
    // Reads the game's working count. Tests that care about what is saved also read UserData,
    // since the two must agree both while a skill is armed and after it is spent.
    static int skillCount(int skill) { return GlobalData::sharedGlobalData()->GetXXSkillNum(skill); }
    static void setSkillCount(int skill, int count) {
        GlobalData::sharedGlobalData()->SetXXSkillNum(skill, count);
    }
    // The count a skill's HUD label shows.
    std::string shownCount(const char* label) {
        // The label may be either of two widget types with no common way to read the text, so each
        // is tried in turn.
        stage::Widget* number = level().widget(label);
        if (auto* atlas = dynamic_cast<stage::AtlasLabel*>(number)) {
            return atlas->getString();
        }
        // A missing widget or one of another type fails both casts, as a dynamic_cast of null is
        // null, and comes back as a text no count equals. The comparison then fails with the
        // label's name in its message.
        auto* text = dynamic_cast<stage::TextLabel*>(number);
        return text ? text->getText() : "no label " + std::string(label);
    }
    Bubble* loadedShot() { return h.board->launcher().getCurrentShot(); }
    // Taps a HUD widget, then lets the sounds' repeat guard pass.
    void tapHud(const char* name) {
        // ASSERT leaves this helper only, not the test that called it; the test goes on to its own
        // checks.
        ASSERT_TRUE(h.tapWidget(level().widget(name))) << name;
        h.frames(6);
    }
    // Uses up the shots and lets the board report that it is at rest.
    void runOutOfShots() {
        // Takes the whole count at once without firing, so the field stays as it was, then makes
        // the call the board would make when it comes to rest.
        level().reduceBubble(level().getBallNumber());
        level().gameOver();
    }
    // Fires the last shot into the field and runs until the level has opened its end dialog.
    bool shootTheLastShot() {
        // The tap has the x of the ready position, so the shot goes straight up. The level must be
        // down to one ball, or this uses up a shot without ending anything; the result is false if
        // no end dialog opens within 1200 frames.
        h.tap({h.board->getReadyPos(1).x, 900.0f});
        return h.runUntil([&] { return endDialogOpen(); }, 1200);
    }
    // Looks among the level's own children, so a result dialog added to the running scene is not
    // seen here. The rating prompt counts too, because it opens under the offer's tag.
    bool endDialogOpen() {
        return level().getChildByTag(kResultDialogTag) || level().getChildByTag(kOutOfShotsOfferTag);
    }
    // The tag alone does not tell which dialog is open: FreeGetBubbles and FiveBubbleStar both use
    // kOutOfShotsOfferTag. The cast decides, and gives null both for no child and for a child of
    // another type.
    template <class T> T* dialog(int tag) { return dynamic_cast<T*>(level().getChildByTag(tag)); }

    // gtest builds a new fixture for each test, so each has its own harness, while the loops
    // inside a test open one level after another on the same one.
    LevelHarness h;
};

// An armed skill shows as taken but stays in stock until its shot leaves: a game closed or killed
// with a skill armed has not lost it.
TEST_F(GameBubbleshooterLayerDialogsTest, ArmingTheBombThenTheFireballReturnsTheBomb) {
    setSkillCount(kBombSkill, 2);
    setSkillCount(kFireSkill, 2);
    open();
    tapHud("main_skill1_pic");
    EXPECT_TRUE(level().isSkillArmed(1));
    EXPECT_EQ(shownCount("main_skill1_num"), "1");
    EXPECT_EQ(UserData::sharedUserData()->GetXXSkillNum(kBombSkill), 2) << "stored: not spent yet";
    EXPECT_TRUE(loadedShot()->getIsZhaDan());
    // One shot carries one skill, so arming the fireball has to take the bomb off the same shot:
    // the bomb's label goes from 1 back to 2 and the shot changes its kind.
    tapHud("main_skill2_pic");
    EXPECT_FALSE(level().isSkillArmed(1));
    EXPECT_TRUE(level().isSkillArmed(2));
    EXPECT_EQ(shownCount("main_skill1_num"), "2") << "back in stock";
    EXPECT_EQ(shownCount("main_skill2_num"), "1");
    EXPECT_EQ(skillCount(kBombSkill), 2);
    EXPECT_EQ(UserData::sharedUserData()->GetXXSkillNum(kFireSkill), 2) << "stored: not spent yet";
    EXPECT_TRUE(loadedShot()->getIsHuoQiu());
    EXPECT_FALSE(loadedShot()->getIsZhaDan());
    EXPECT_EQ(played("selectprop"), 2);

    level().reduceBubble(1); // the shot leaves: the skill is spent, not returned
    EXPECT_FALSE(level().isSkillArmed(2));
    EXPECT_EQ(skillCount(kFireSkill), 1);
    EXPECT_EQ(UserData::sharedUserData()->GetXXSkillNum(kFireSkill), 1) << "stored in the profile";
    // The label does not move when the skill is spent: it already showed 2 - 1 = 1 while the
    // fireball was armed, and now the stock itself is 1.
    EXPECT_EQ(shownCount("main_skill2_num"), "1");
    EXPECT_EQ(skillCount(kBombSkill), 2);
}

// The second touch must neither arm once more, which would show 3 - 2 = 1, nor disarm, which would
// show 3. The label stays at 2, and the sound is the one thing that happens twice.
TEST_F(GameBubbleshooterLayerDialogsTest, TouchingAnArmedSkillAgainOnlyPlaysItsSound) {
    setSkillCount(kRainbowSkill, 3);
    open();
    tapHud("main_skill3_pic");
    tapHud("main_skill3_pic");
    EXPECT_EQ(shownCount("main_skill3_num"), "2");
    EXPECT_EQ(skillCount(kRainbowSkill), 3) << "spent only by the shot";
    EXPECT_TRUE(level().isSkillArmed(3));
    EXPECT_TRUE(loadedShot()->getIsCaiQiu());
    EXPECT_EQ(played("selectprop"), 2);
    EXPECT_FALSE(level().getBuyLayer());
}

TEST_F(GameBubbleshooterLayerDialogsTest, PressedSkillPictureShrinksAndSpringsBackToItsScale) {
    setSkillCount(kBombSkill, 1);
    open();
    stage::Widget* picture = level().widget("main_skill1_pic");
    const float rest = picture->getScale();
    // Two quick presses in a row must not leave the picture smaller.
    tapHud("main_skill1_pic");
    tapHud("main_skill1_pic");
    // The second tap is followed by six frames, so the picture has to be back at exactly its rest
    // scale within them.
    EXPECT_FLOAT_EQ(picture->getScale(), rest);
}

// With a stock of 0, a touch on the skill's picture does the same as its buy button. The dialog
// learns which skill it sells from the buy skill type in GlobalData, so that has to be set along
// with opening it.
TEST_F(GameBubbleshooterLayerDialogsTest, SkillWithNoneLeftOpensThePurchaseDialog) {
    setSkillCount(kFireSkill, 0);
    open();
    EXPECT_TRUE(level().widget("main_skill2_bt")->isVisible()) << "the buy button shows at 0";
    tapHud("main_skill2_pic");
    EXPECT_FALSE(level().isSkillArmed(2));
    BuyTool* buy = findNode<BuyTool>(&level());
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->getParent(), &level());
    EXPECT_EQ(buy->getZOrder(), kBuyDialogZOrder);
    EXPECT_EQ(level().getBuyLayer(), buy);
    EXPECT_EQ(GlobalData::sharedGlobalData()->getBuySkillType(), kFireSkill);

    // The dialog closes; the counts it changed show.
    buy->removeFromParent();
    setSkillCount(kFireSkill, 3);
    // Posted by hand in place of a finished purchase. On this message the level forgets its buy
    // layer and reads the counts again, which is why the buy button hides now that the stock is 3.
    stage::NotificationCenter::getInstance().postNotification("buy_xn_nnn_msg");
    EXPECT_FALSE(level().getBuyLayer());
    EXPECT_FALSE(level().widget("main_skill2_bt")->isVisible());
}

TEST_F(GameBubbleshooterLayerDialogsTest, BuyButtonOpensThePurchaseDialogForItsSkill) {
    // The buy button shows at a stock of 0 and hides once there is some, so the stock is emptied
    // before the button is used.
    setSkillCount(kRainbowSkill, 0);
    open();
    tapHud("main_skill3_bt");
    ASSERT_TRUE(level().getBuyLayer());
    EXPECT_EQ(GlobalData::sharedGlobalData()->getBuySkillType(), kRainbowSkill);
}

TEST_F(GameBubbleshooterLayerDialogsTest, SkillsAndButtonsAreIgnoredWithoutShots) {
    setSkillCount(kBombSkill, 2);
    open();
    // Brings the count to 0 with no shot fired. A skill armed now would have no shot to carry it,
    // and a pause would come over a level that is about to end.
    level().reduceBubble(level().getBallNumber());
    tapHud("main_skill1_pic");
    tapHud("main_pause_bt");
    EXPECT_FALSE(level().isSkillArmed(1));
    EXPECT_EQ(skillCount(kBombSkill), 2);
    EXPECT_FALSE(findNode<PauseBubbleGame>(&level()));
}

TEST_F(GameBubbleshooterLayerDialogsTest, PauseButtonOpensThePauseDialogOnce) {
    open();
    tapHud("main_pause_bt");
    PauseBubbleGame* pause = findNode<PauseBubbleGame>(&level());
    ASSERT_TRUE(pause);
    EXPECT_EQ(pause->getZOrder(), kPauseDialogZOrder);
    EXPECT_EQ(level().getPauseLayer(), pause);
    EXPECT_EQ(played("btn"), 1);
    // Called directly, past the touch handling, so this checks the callback's own guard whatever
    // the open dialog does with touches.
    level().mainBtCallback(level().widget("main_pause_bt"), stage::WidgetTouchEvent::Ended);
    EXPECT_EQ(level().getPauseLayer(), pause) << "no second pause dialog over the first";

    // The pause dialog closes and says so.
    pause->removeFromParent();
    level().setPauseLayer(nullptr);
    h.backKey();
    EXPECT_TRUE(level().getPauseLayer()) << "the back key pauses again";
}

TEST_F(GameBubbleshooterLayerDialogsTest, TutorialOverlayOpensAndHoldsOffThePause) {
    // Opened without the fixture's open(), which would dismiss the guide pages this test is about.
    ASSERT_TRUE(h.open(LevelBuilder().row(0, kBlueRow).shots({"hong"}), 1)); // a level with guide pages
    ASSERT_TRUE(h.untilPlayable());
    GuidUi* guide = dynamic_cast<GuidUi*>(level().getChildByTag(kGuidUiTag));
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->getZOrder(), kGuidUiZOrder);
    // A running tutorial shows in two places, the guide node and this stored flag, and both are
    // undone below before the pause is expected to open.
    UserData::sharedUserData()->setIsYingdaoEnd(false);
    level().mainBtCallback(level().widget("main_pause_bt"), stage::WidgetTouchEvent::Ended);
    h.backKey();
    EXPECT_FALSE(level().getPauseLayer());
    // The tutorial is over.
    level().removeChildByTag(kGuidUiTag);
    UserData::sharedUserData()->setIsYingdaoEnd(true);
    tapHud("main_pause_bt");
    EXPECT_TRUE(level().getPauseLayer());
}

TEST_F(GameBubbleshooterLayerDialogsTest, BackKeyClosesThePurchaseDialogWithoutPausing) {
    setSkillCount(kBombSkill, 0);
    open();
    level().addBuyUi(kBombSkill);
    const stage::RefPtr<stage::Layer> buy(level().getBuyLayer()); // kept to see where it went
    ASSERT_TRUE(buy);
    h.backKey();
    // The level has let go of the dialog by now; the reference held in buy is what keeps the node
    // valid for this call.
    EXPECT_FALSE(buy->getParent());
    EXPECT_FALSE(level().getBuyLayer());
    EXPECT_FALSE(level().getPauseLayer()) << "one press does one thing";
    h.backKey();
    EXPECT_TRUE(level().getPauseLayer()) << "the next press pauses";
    h.backKey();
    EXPECT_EQ(findNode<PauseBubbleGame>(&level()), level().getPauseLayer()) << "one pause dialog";
}

TEST_F(GameBubbleshooterLayerDialogsTest, BackKeyDoesNothingWhileTheLevelEndsOrADialogHasTheScreen) {
    open();
    // The result dialog opened by the out-of-shots offer sits on the running scene.
    GameBubbleResult* result = GameBubbleResult::create();
    // Put on the scene and not on the level, so a guard that looked only at the level's own
    // children would miss it and pause underneath the result.
    stage::Director::getInstance().getRunningScene()->addChild(result, kEndDialogZOrder, kResultDialogTag);
    h.backKey();
    EXPECT_FALSE(level().getPauseLayer());
    // Taken away so that the next block tests the offer alone, and the last key press shows that
    // nothing else was holding the pause off.
    result->removeFromParent();

    level().addChild(FreeGetBubbles::create(), kEndDialogZOrder, kOutOfShotsOfferTag);
    h.backKey();
    EXPECT_FALSE(level().getPauseLayer());
    level().removeChildByTag(kOutOfShotsOfferTag);

    h.backKey();
    EXPECT_TRUE(level().getPauseLayer()) << "with nothing in the way it pauses";
}

TEST_F(GameBubbleshooterLayerDialogsTest, BackKeyDoesNothingOnceTheLevelIsCompleting) {
    // A goal of 0 is met from the start, so one gameOver call brings the level to Completing
    // without a shot.
    open(901, LevelBuilder().goal(1, 0, "hong"));
    level().gameOver(); // the goal is met: the completion starts
    ASSERT_EQ(level().getPhase(), LevelPhase::Completing);
    h.backKey();
    EXPECT_FALSE(level().getPauseLayer());
}

// The goal is met the moment its last object starts to pop, long before the flights land: from then
// on the level's end has the screen, whichever dialog of play was open.
TEST_F(GameBubbleshooterLayerDialogsTest, TheGoalMetClosesThePlayDialogsAndLocksThemOut) {
    enum class Open { Pause, Purchase };
    for (const Open open_ : {Open::Pause, Open::Purchase}) {
        SCOPED_TRACE(open_ == Open::Pause ? "pause" : "purchase");
        stage::UserDefault::getInstance().setIntegerForKey("HAVE_RATE_LEVEL", 100000); // no rating prompt
        // Two bombs, so that arming one would work if it were allowed, and no fireballs, so that
        // the buy button shows. The refusals further down are then due to the met goal and not to
        // the stock.
        setSkillCount(kBombSkill, 2);
        setSkillCount(kFireSkill, 0);
        ASSERT_TRUE(h.open(LevelBuilder()
                               .row(0, "lan lan lan lan lan hong hong hong lan lan lan")
                               .goal(1, 3, "hong")
                               .stars(10, 20, 1000000)
                               .ballNumber(5)
                               .shots({"hong"})));
        ASSERT_TRUE(h.untilPlayable());
        if (open_ == Open::Pause) {
            tapHud("main_pause_bt");
            ASSERT_TRUE(level().getPauseLayer());
        } else {
            tapHud("main_skill2_bt");
            ASSERT_TRUE(level().getBuyLayer());
        }
        // 25 points pass the star marks 10 and 20, and the third at 1000000 is out of reach, so
        // exactly 2 stars are stored whatever the popped bubbles add.
        level().addBigBubbleScore(25, {0, 0});
        // Cells 5 to 7 of row 0 are the three "hong" bubbles, exactly the goal of 3. Clearing them
        // through the rules meets the goal without a shot, and so while a dialog is open.
        h.board->getRuleLogic()->clearBubble({{0, 5}, {0, 6}, {0, 7}});
        ASSERT_EQ(level().getPhase(), LevelPhase::WaitingForFlights);
        EXPECT_FALSE(findNode<PauseBubbleGame>(&level()));
        EXPECT_FALSE(findNode<BuyTool>(&level()));
        EXPECT_FALSE(level().getPauseLayer());
        EXPECT_FALSE(level().getBuyLayer());

        // While the goal objects fly, nothing of play opens again and no skill is taken.
        ASSERT_LT(level().getGainGoalNum(), 3);
        tapHud("main_pause_bt");
        h.backKey();
        tapHud("main_skill1_pic");
        tapHud("main_skill2_bt");
        EXPECT_FALSE(findNode<PauseBubbleGame>(&level()));
        EXPECT_FALSE(findNode<BuyTool>(&level()));
        EXPECT_FALSE(level().isSkillArmed(1));
        EXPECT_EQ(skillCount(kBombSkill), 2);
        // A failed coins video asks for the offer at any time; a met goal is not offered shots.
        level().reduceBubble(level().getBallNumber());
        level().setAddBubblePannelVisible(true);
        EXPECT_FALSE(level().getChildByTag(kOutOfShotsOfferTag));

        // Two waits, because the phase may turn Over before the dialog is up: a long one for the
        // flights and the completion, then a short one for the dialog.
        ASSERT_TRUE(h.runUntil([&] { return level().getPhase() == LevelPhase::Over; }, 1500));
        ASSERT_TRUE(h.runUntil([&] { return dialog<GameBubbleResult>(kResultDialogTag) != nullptr; }, 60));
        EXPECT_FALSE(findNode<PauseBubbleGame>(&level()));
        EXPECT_FALSE(findNode<BuyTool>(&level()));
        EXPECT_TRUE(GlobalData::sharedGlobalData()->getGameWin());
        EXPECT_EQ(UserData::sharedUserData()->GetLevelStarNum(901), 2);
        // Back to 5, which is what the game takes when the key is unset, so that levels opened
        // later judge the rating prompt as usual.
        stage::UserDefault::getInstance().setIntegerForKey("HAVE_RATE_LEVEL", 5);
    }
}

// A skill is spent by the shot that carries it: one armed on a shot that is never fired goes back.
TEST_F(GameBubbleshooterLayerDialogsTest, ASkillArmedOnAShotNeverFiredGoesBackToStock) {
    // The first two are widget names in the pause dialog and are passed to its widget() as they
    // are; the third is no widget and picks the branch that clears the goal bubbles.
    const char* const ways[] = {"btn_menu", "btn_restart", "the goal met"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        setSkillCount(kBombSkill, 2);
        ASSERT_TRUE(h.open(LevelBuilder()
                               .row(0, "lan lan lan lan lan hong hong hong lan lan lan")
                               .goal(1, 3, "hong")
                               .ballNumber(5)
                               .shots({"hong"})));
        ASSERT_TRUE(h.untilPlayable());
        tapHud("main_skill1_pic");
        ASSERT_TRUE(level().isSkillArmed(1));
        ASSERT_EQ(shownCount("main_skill1_num"), "1");
        if (std::string(way) == "the goal met") {
            h.board->getRuleLogic()->clearBubble({{0, 5}, {0, 6}, {0, 7}});
            ASSERT_EQ(level().getPhase(), LevelPhase::WaitingForFlights);
            EXPECT_FALSE(level().isSkillArmed(1));
        } else {
            tapHud("main_pause_bt");
            PauseBubbleGame* pause = findNode<PauseBubbleGame>(&level());
            ASSERT_TRUE(pause);
            ASSERT_TRUE(h.runUntil([&] { return pause->getIsOpened(); }, 120));
            ASSERT_TRUE(h.tapWidget(pause->widget(way)));
        }
        // The label had dropped to 1 while the bomb was armed. Both counts must read 2 already
        // here, before the extra frames below let the way out go further.
        EXPECT_EQ(skillCount(kBombSkill), 2);
        EXPECT_EQ(UserData::sharedUserData()->GetXXSkillNum(kBombSkill), 2) << "stored";
        h.frames(2);
    }
}

// Giving up in the offer opens the result on the running scene, past the level controller.
TEST_F(GameBubbleshooterLayerDialogsTest, GivingUpTheOfferEndsTheAttempt) {
    // Level 3 gets the offer of shots, where an unrated level 4 would get the rating prompt, and a
    // single ball cannot meet a goal of 50.
    open(3, LevelBuilder().goal(1, 50, "hong").ballNumber(1));
    ASSERT_TRUE(shootTheLastShot());
    auto* offer = dialog<FreeGetBubbles>(kOutOfShotsOfferTag);
    ASSERT_TRUE(offer);
    ASSERT_EQ(level().getPhase(), LevelPhase::Offering);
    ASSERT_TRUE(h.tapWidget(offer->widget("btn_close")));
    h.frames(2);
    EXPECT_TRUE(stage::Director::getInstance().getRunningScene()->getChildByTag(kResultDialogTag));
    EXPECT_EQ(level().getPhase(), LevelPhase::Over);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getGameWin());
}

// Without a video, level 3 is offered shots, the unrated levels 4 and 9 get the rating prompt, and
// a level 4 already rated is offered shots again. Both dialogs sit under one tag and both count as
// the attempt's resurrection.
TEST_F(GameBubbleshooterLayerDialogsTest, FirstTimeOutOfShotsOffersShotsOrAsksForARating) {
    struct Case {
        int level;
        bool rated;
        bool ratingPrompt;
    };
    // No video is ready.
    const Case cases[] = {{3, false, false}, {4, false, true}, {4, true, false}, {9, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        open(c.level, LevelBuilder().goal(1, 50, "hong"));
        stage::UserDefault::getInstance().setBoolForKey("HAVE_RATE", c.rated);
        runOutOfShots();
        stage::Node* offer = level().getChildByTag(kOutOfShotsOfferTag);
        ASSERT_TRUE(offer);
        EXPECT_EQ(offer->getZOrder(), kEndDialogZOrder);
        EXPECT_EQ(dynamic_cast<FiveBubbleStar*>(offer) != nullptr, c.ratingPrompt);
        EXPECT_EQ(dynamic_cast<FreeGetBubbles*>(offer) != nullptr, !c.ratingPrompt);
        EXPECT_TRUE(level().getIsExistsFreeGetBubbles());
        EXPECT_EQ(level().getPhase(), LevelPhase::Offering) << "the shots it grants end the level again";
        // Expected to be 1 on each pass and not to climb from 1 to 4, so an offer made in one
        // level must not count against the next.
        EXPECT_EQ(stage::UserDefault::getInstance().getIntegerForKey("GAME_RESURRECTION", 0), 1);
        EXPECT_FALSE(GlobalData::sharedGlobalData()->getGameWin());
    }
}

TEST_F(GameBubbleshooterLayerDialogsTest, WithAVideoReadyOneInTenOffersIsTheRatingPrompt) {
    h.host->setAnswer("callIsVideoReady", true);
    open(4, LevelBuilder().goal(1, 50, "hong"));
    // Seeds whose first draw gives a percentage below 90 and one of 90 or more.
    auto percentOf = [](long seed) {
        srand48(seed);
        // lrand48 gives 0 to 2^31 - 1, so the quotient stays below 1 and the cut-off percentage
        // runs from 0 to 99; the ten values from 90 up are the one in ten. A draw of 1932735283
        // gives 89, and the next number, 1932735284, gives 90.
        return static_cast<int>(static_cast<double>(lrand48()) / 2147483648.0 * 100.0);
    };
    long low = 1;
    long high = 1;
    // The seeds are searched for and not written down, so the test does not depend on which seed
    // gives which first draw.
    while (percentOf(low) >= 90) {
        ++low;
    }
    while (percentOf(high) < 90) {
        ++high;
    }
    for (const long seed : {low, high}) {
        SCOPED_TRACE(seed);
        // Makes the second pass a first offer again; the offer of the pass before has already
        // counted as the attempt's resurrection.
        stage::UserDefault::getInstance().setIntegerForKey("GAME_RESURRECTION", 0);
        level().removeChildByTag(kOutOfShotsOfferTag);
        // Seeded right before the call, because the offer must take the first draw after it.
        // Another lrand48 in between would use up the draw the seed was chosen for.
        srand48(seed);
        level().setAddBubblePannelVisible(true);
        const bool prompt = dialog<FiveBubbleStar>(kOutOfShotsOfferTag) != nullptr;
        EXPECT_EQ(prompt, seed == high);
        EXPECT_EQ(dialog<FreeGetBubbles>(kOutOfShotsOfferTag) != nullptr, seed == low);
    }
}

// Hiding an offer that was never made must not open one, and must not use up the resurrection
// either, so the stored count stays 0.
TEST_F(GameBubbleshooterLayerDialogsTest, OfferAskedToHideBeforeOneWasMadeDoesNothing) {
    open(3);
    level().setAddBubblePannelVisible(false);
    EXPECT_FALSE(level().getChildByTag(kOutOfShotsOfferTag));
    EXPECT_EQ(stage::UserDefault::getInstance().getIntegerForKey("GAME_RESURRECTION", 0), 0);
}

TEST_F(GameBubbleshooterLayerDialogsTest, ALevelWonByItsLastShotEndsWon) {
    // The popped row waits its turn (0.07 s a bubble) before its points count; the end must wait too.
    stage::UserDefault::getInstance().setIntegerForKey("HAVE_RATE_LEVEL", 100000); // no rating prompt
    // The goal is the whole row of eleven and there is one ball, so this shot wins or the level is
    // lost. At 0.07 s a bubble the row takes about 0.77 s to pop, all of it with the shot count
    // already at 0.
    ASSERT_TRUE(h.open(LevelBuilder()
                           .row(0, "hong hong hong hong hong hong hong hong hong hong hong")
                           .goal(1, 11, "hong")
                           .stars(10, 20, 1000000)
                           .ballNumber(1)
                           .shots({"hong"})));
    ASSERT_TRUE(h.untilPlayable());
    ASSERT_TRUE(shootTheLastShot());
    GameBubbleResult* result = dialog<GameBubbleResult>(kResultDialogTag);
    ASSERT_TRUE(result);
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getGameWin());
    EXPECT_GE(GlobalData::sharedGlobalData()->getCurrentGainScoreandStar().stars, 2);
}

// A result dialog whose layout cannot be read is no dead end: the won level is stored and the game
// goes back to the level map (it stayed on the finished board, a level that never ended).
TEST_F(GameBubbleshooterLayerDialogsTest, AResultDialogThatCannotBeBuiltLeadsBackToTheMap) {
    stage::UserDefault::getInstance().setIntegerForKey("HAVE_RATE_LEVEL", 100000); // no rating prompt
    h.writeFile("UI/Win_UI.ExportJson", "not a layout");
    // Makes the reader go back to the file. A good layout kept from an earlier read would hide the
    // broken one written above.
    stage::LayoutReader::getInstance().purge();
    ASSERT_TRUE(h.open(LevelBuilder()
                           .row(0, "hong hong hong hong hong hong hong hong hong hong hong")
                           .goal(1, 11, "hong")
                           .stars(10, 20, 1000000)
                           .ballNumber(1)
                           .shots({"hong"})));
    ASSERT_TRUE(h.untilPlayable());
    // Fired here and not with shootTheLastShot(), which waits for an end dialog, and in this test
    // none can open.
    h.tap({h.board->getReadyPos(1).x, 900.0f});
    ASSERT_TRUE(h.runUntil(
        [] {
            stage::Scene* running = stage::Director::getInstance().getRunningScene();
            return running && running->getChildByTag(kMainBubbleSceneTag);
        },
        1500))
        << "the map";
    EXPECT_GE(UserData::sharedUserData()->GetLevelStarNum(901), 2);
    // Drops what was read while the layout was broken, so that nothing of it reaches a later test.
    stage::LayoutReader::getInstance().purge();
}

TEST_F(GameBubbleshooterLayerDialogsTest, AfterAResurrectionRunningOutAgainOpensTheResult) {
    h.host->setAnswer("callIsVideoReady", true);
    open(3, LevelBuilder().goal(1, 50, "hong").ballNumber(1));
    ASSERT_TRUE(shootTheLastShot());
    ASSERT_TRUE(dialog<FreeGetBubbles>(kOutOfShotsOfferTag));
    // The host's reward for a resurrection video arrives.
    level().lateGameResurrection();
    // 54 frames must still show the offer and 12 more, 66 in all, must not, which puts the delay
    // of about a second between the two.
    h.frames(54);
    EXPECT_TRUE(level().getChildByTag(kOutOfShotsOfferTag)) << "a second later, not at once";
    h.frames(12);
    EXPECT_FALSE(level().getChildByTag(kOutOfShotsOfferTag));
    EXPECT_EQ(level().getBallNumber(), 3);
    EXPECT_EQ(level().getShotsLabel()->getString(), "3");
    EXPECT_EQ(played("buy"), 1);
    ASSERT_TRUE(h.untilPlayable()) << "new ready bubbles";

    // Counted before the second end, to show that running out of shots opens the result without
    // touching the bubbles of the field.
    const std::size_t bubbles = h.board->grid().bubbles().size();
    runOutOfShots();
    EXPECT_EQ(h.board->grid().bubbles().size(), bubbles);
    GameBubbleResult* result = dialog<GameBubbleResult>(kResultDialogTag);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getZOrder(), kEndDialogZOrder);
    EXPECT_FALSE(level().getChildByTag(kOutOfShotsOfferTag));
}

TEST_F(GameBubbleshooterLayerDialogsTest, PaidExtraShotsTakeTenCoinsAndFreeOnesNone) {
    for (const bool free : {false, true}) {
        SCOPED_TRACE(free);
        open(3, LevelBuilder().goal(1, 50, "hong").ballNumber(1));
        GlobalData& global = *GlobalData::sharedGlobalData();
        // Set on each pass, as the paid one leaves 25 - 10 = 15 and the free one has to start from
        // 25 again.
        global.SetUserGold(25);
        ASSERT_TRUE(shootTheLastShot());
        level().removeChildByTag(kOutOfShotsOfferTag); // the offer goes as it grants them
        level().add3Bubble(free);
        EXPECT_EQ(global.GetUserGold(), free ? 25 : 15);
        EXPECT_EQ(level().getBallNumber(), 3);
        // Granting shots also takes the level out of Offering; if the phase stayed there, the new
        // shots would not count as play.
        EXPECT_EQ(level().getPhase(), LevelPhase::Playing);
        EXPECT_TRUE(h.untilPlayable()) << "new ready bubbles";
    }
}

TEST_F(GameBubbleshooterLayerDialogsTest, GrantedShotsAreAllPlayableAndLeaveNoBubbleBehind) {
    // One shot: the launcher's waiting bubble moves up behind it and stays there at 0 shots.
    open(3, LevelBuilder().goal(1, 50, "hong").ballNumber(1));
    ASSERT_TRUE(shootTheLastShot());
    level().GameResurrection(nullptr);
    level().GameResurrection(nullptr); // granted twice: a second reward, say
    ASSERT_TRUE(h.untilPlayable());
    EXPECT_EQ(level().getBallNumber(), 6);
    auto launcherBubbles = [&] {
        int n = 0;
        for (stage::Node* child : h.board->getChildren()) {
            auto* b = dynamic_cast<Bubble*>(child);
            // Launcher bubbles have row -1, unlike those of the field. Ones on their way out or
            // already shot are left out, since they may still be children of the board for a
            // while.
            n += b && b->getRowIndex() == -1 && !b->getIsRemoving() && !b->getIsShootBubble();
        }
        return n;
    };
    // The bubble that had moved up at 0 shots has to be used or cleared by the grants. If each
    // grant simply added its own pair, more than 2 would be counted here.
    EXPECT_EQ(launcherBubbles(), 2) << "the current shot and the waiting one, nothing left over";
    ASSERT_NE(h.board->launcher().getWaitingBubble(), nullptr);
    for (int shot = 0; shot < 6; ++shot) {
        SCOPED_TRACE(shot);
        ASSERT_TRUE(h.untilPlayable()) << "every granted shot can be fired";
        h.tap({h.board->getReadyPos(1).x, 900.0f});
        ASSERT_TRUE(h.untilSettled());
        if (endDialogOpen()) {
            break;
        }
    }
    // Also catches an end that comes too early: the loop stops at an end dialog, and with shots
    // still left the count would not be 0.
    EXPECT_EQ(level().getBallNumber(), 0);
}

TEST_F(GameBubbleshooterLayerDialogsTest, RatingPromptOrResultAtTheEndOfAWonLevel) {
    struct Case {
        int level;
        int rateLevel; // "HAVE_RATE_LEVEL", -1 unset (5)
        bool ratingPrompt;
    };
    // The prompt comes when the level number is above the stored rate level: 5 is not above 5, 6
    // is; with 8 stored, 6 is not and 9 is.
    const Case cases[] = {{3, -1, false}, {5, -1, false}, {6, -1, true}, {6, 8, false}, {9, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        open(c.level, LevelBuilder().goal(1, 0, "hong").stars(10, 20, 30));
        if (c.rateLevel >= 0) {
            stage::UserDefault::getInstance().setIntegerForKey("HAVE_RATE_LEVEL", c.rateLevel);
        }
        // 25 points pass the marks 10 and 20 but not 30, so the level is won with two stars.
        level().addBigBubbleScore(25, {0, 0});
        level().gameOver(); // starts the completion; the board calls again at rest
        ASSERT_TRUE(h.runUntil(
            [&] {
                return level().getChildByTag(kResultDialogTag) || level().getChildByTag(kOutOfShotsOfferTag);
            },
            1200));
        EXPECT_EQ(dialog<FiveBubbleStar>(kOutOfShotsOfferTag) != nullptr, c.ratingPrompt);
        EXPECT_EQ(dialog<GameBubbleResult>(kResultDialogTag) != nullptr, !c.ratingPrompt);
        EXPECT_TRUE(GlobalData::sharedGlobalData()->getGameWin());
        // A case with -1 leaves the key alone, so a value from the pass before would otherwise
        // decide it.
        stage::UserDefault::getInstance().setIntegerForKey("HAVE_RATE_LEVEL", 5);
    }
}

// A goal met below the first star is a win without a star: the win flag is false, so rating the
// game in its prompt asks for a resurrection. The cleared board has no shot to take; the result opens.
TEST_F(GameBubbleshooterLayerDialogsTest, AWinWithoutAStarIsNotResurrectedByItsRatingPrompt) {
    // No score here reaches 1000000, so no star is gained, while the goal of 0 is met at once.
    // Level 9 is above the default rate level of 5, so the end opens the rating prompt and not the
    // result.
    open(9, LevelBuilder().goal(1, 0, "hong").stars(1000000, 2000000, 3000000));
    level().gameOver(); // the goal of none is met: the completion starts
    ASSERT_TRUE(h.runUntil([&] { return dialog<FiveBubbleStar>(kOutOfShotsOfferTag) != nullptr; }, 1200));
    ASSERT_EQ(level().getPhase(), LevelPhase::Over);
    ASSERT_FALSE(GlobalData::sharedGlobalData()->getGameWin());
    const int shots = level().getBallNumber();
    FiveBubbleStar* prompt = dialog<FiveBubbleStar>(kOutOfShotsOfferTag);
    ASSERT_TRUE(h.runUntil([&] { return prompt->getIsOpened(); }, 120));
    ASSERT_TRUE(h.tapWidget(prompt->widget("btn_rate")));
    ASSERT_TRUE(h.runUntil([&] { return dialog<GameBubbleResult>(kResultDialogTag) != nullptr; }, 180));
    EXPECT_FALSE(level().getChildByTag(kOutOfShotsOfferTag));
    // A resurrection would have added three shots and put the level back to Playing; an unchanged
    // count and the phase Over show that none was granted.
    EXPECT_EQ(level().getBallNumber(), shots);
    EXPECT_EQ(level().getPhase(), LevelPhase::Over);
}

TEST_F(GameBubbleshooterLayerDialogsTest, TheRatingPromptsWinPathOpensTheResultOnce) {
    open(3);
    level().toWinlayer();
    level().toWinlayer();
    // Counted by walking the children, since getChildByTag returns one node and would not show a
    // second dialog under the same tag.
    int results = 0;
    for (stage::Node* child : level().getChildren()) {
        results += child->getTag() == kResultDialogTag;
    }
    EXPECT_EQ(results, 1);
}

// Going on stops at the last level, so 59 leads to 60 and 60 stays 60, while a replay keeps the
// number as it is, even 61. The menu and continue messages set the gift-or-game flag even at level
// 3.
TEST_F(GameBubbleshooterLayerDialogsTest, WaysOutSetTheLevelAndTheLoadingScenesFlags) {
    struct Case {
        int level;
        const char* message;
        int levelAfter;
        bool giftFlags;
    };
    // Sixty level files, sixty playable levels; past the fifth, ways on go through the gift box.
    const Case cases[] = {
        {60, "result_next_msg", 60, true},  {59, "result_next_msg", 60, true},
        {4, "result_next_msg", 5, false},   {5, "pause_replay_msg", 5, false},
        {60, "pause_replay_msg", 60, true}, {61, "result_replay_msg", 61, true},
        {3, "pause_menu_msg", 3, true},     {3, "result_continue_msg", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + std::string(" at ") + std::to_string(c.level));
        open(c.level);
        GlobalData& global = *GlobalData::sharedGlobalData();
        // Both flags start as the opposite of what is expected, so a message that leaves them
        // untouched fails the check.
        global.setGiftShow(!c.giftFlags);
        global.setGiftOrGame(!c.giftFlags);
        stage::NotificationCenter::getInstance().postNotification(c.message);
        EXPECT_EQ(UserData::sharedUserData()->getCurrentLevel(), c.levelAfter);
        EXPECT_EQ(global.getGiftOrGame(), c.giftFlags);
        // For the menu and continue messages the gift-show flag is not checked; the table states
        // only the other flag for them.
        if (std::string(c.message).find("menu") == std::string::npos &&
            std::string(c.message).find("continue") == std::string::npos) {
            EXPECT_EQ(global.getGiftShow(), c.giftFlags);
        }
    }
}

TEST_F(GameBubbleshooterLayerDialogsTest, StarKeepsTheSizeItGrewToWhenItLands) {
    open(901, LevelBuilder().stars(1000, 2000, 3000));
    auto* star = findNode<stage::Armature>(level().widget("main_star1_1"));
    ASSERT_TRUE(star);
    const float before = star->getScale();
    // 1000 points reach the first mark exactly and stay below the second at 2000, so one star
    // flies.
    level().addBigBubbleScore(1000, {100, 100});
    // The sound marks the landing. Scale and position are read after it, so they are what the star
    // keeps and not a moment of the flight.
    ASSERT_TRUE(h.runUntil([&] { return played("star_lighten") == 1; }, 600));
    EXPECT_FLOAT_EQ(star->getScale(), before * 1.5f);
    EXPECT_EQ(star->getPosition(), stage::Vec2{}) << "in its slot";
}

TEST_F(GameBubbleshooterLayerDialogsTest, BarStartsEmptyOnALevelNamingOnlyItsFirstStar) {
    // Written as text so that star2 and star3 can be left out altogether. With a goal of 99 and
    // one bubble in the field, nothing ends the level before the bar is read.
    h.writeFile("Level/Level_902.json", R"({"ObjChance":[{"Key":"hong","P":10}],
        "bubble":[{"key":"lan","x":0,"y":5,"T":0,"I":0,"C":0,"F":"N"}],"sub":[],"tile":[],
        "Star":{"star1":1000},"LevelType":{"Type":1,"Number":99,"Key":"hong"},"BallNumber":30})");
    UserData::sharedUserData()->setCurrentLevel(902);
    stage::Director::getInstance().runWithScene(GameBubbleScene::scene());
    // Lets the director make the new scene the running one before it is asked for below.
    h.frames(1);
    auto* layer = dynamic_cast<GameBubbleScene*>(
        stage::Director::getInstance().getRunningScene()->getChildByTag(kGameBubbleSceneTag));
    ASSERT_TRUE(layer && layer->getGameLayer());
    auto* bar = dynamic_cast<stage::LoadingBar*>(layer->getGameLayer()->widget("main_progress_bar"));
    ASSERT_TRUE(bar);
    // With no points yet, the marks missing from the file must not make the bar start anywhere but
    // at 0.
    EXPECT_EQ(bar->getPercent(), 0);
}

} // namespace
