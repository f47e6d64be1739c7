/*
 * Checks the dialog that closes a level, from its layout and star effects to reporting, music,
 * buttons and placement. The outcome travels through GlobalData: open() stores the win flag, score
 * and stars there, then creates the dialog and adds it to the running scene. Time is advanced by
 * hand through the harness, so effects can be checked just before and after they are due. Two
 * tests do without the fixture: one plays a real level to its end, the other breaks the layout
 * file.
 */
#include "ui/GameBubbleResult.h"

#include "data/GlobalData.h"
#include "data/SoundControl.h"
#include "profile/UserData.h"
#include "stage/NotificationCenter.h"
#include "stage/Sprite.h"
#include "stage/UserDefault.h"
#include "stage/armature/Armature.h"
#include "stage/armature/ArmatureAnimation.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/TouchGroup.h"
#include "support/LevelHarness.h"
#include "support/ScreenHarness.h"

#include <gtest/gtest.h>

namespace {

// The current level for the fixture's tests. The analytics check expects the same number as the
// text "7", so the two must change together.
constexpr int kLevel = 7;

// The bursts of light of the revealed stars: sprites at z 200 that hold a "win_star" armature.
std::vector<stage::Sprite*> starLights(GameBubbleResult& dialog) {
    std::vector<stage::Sprite*> lights;
    // The result keeps the order of getChildren(). The placement test relies on that when it
    // matches entry k with star k + 1.
    for (stage::Node* child : dialog.getChildren()) {
        auto* sprite = dynamic_cast<stage::Sprite*>(child);
        // All three conditions are needed, so that another sprite at z 200, or one without the
        // armature, is not counted as a star light.
        if (sprite && child->getZOrder() == 200 && screen_test::findNode<stage::Armature>(sprite)) {
            lights.push_back(sprite);
        }
    }
    return lights;
}

class GameBubbleResultTest : public ::testing::Test {
protected:
    // The frame is a parameter so that the placement tests can run the same fixture on other
    // screens. The plain tests take the default.
    explicit GameBubbleResultTest(stage::Size frame = {720, 1280}) : harness(frame) {
        UserData::sharedUserData()->setCurrentLevel(kLevel);
        for (const char* message : {"result_menu_msg", "result_replay_msg", "result_next_msg"}) {
            stage::NotificationCenter::getInstance().addObserver(
                this, message, [this, message](stage::Ref*) { posted.push_back(message); });
        }
    }
    ~GameBubbleResultTest() override { stage::NotificationCenter::getInstance().removeAllObservers(this); }

    // The outcome must be in GlobalData before create(), which already picks the won or lost
    // layout from it. A null dialog is passed on to the caller, which has to check it.
    GameBubbleResult* open(bool won, int score, int stars) {
        GlobalData::sharedGlobalData()->setGameWin(won);
        GlobalData::sharedGlobalData()->setCurrentGainScoreandStar(score, stars);
        // A running scene is used again, so tests that loop over cases put their dialogs on one
        // scene.
        stage::Scene* scene = screen_test::ScreenHarness::runningScene();
        if (!scene) {
            scene = harness.run();
        }
        GameBubbleResult* dialog = GameBubbleResult::create();
        if (dialog) {
            // Adding the dialog to the running scene makes it enter, and that is when the outcome
            // is reported.
            scene->addChild(dialog, 34, kResultDialogTag);
        }
        return dialog;
    }
    bool visible(GameBubbleResult& dialog, const char* name) {
        stage::Widget* w = dialog.widget(name);
        // A widget that does not exist also counts as not visible. A false result therefore does
        // not tell a hidden widget from one missing in the layout.
        return w && w->isVisible();
    }
    bool musicPlaying() { return harness.backend().nullAudio().isMusicPlaying(); }

    screen_test::ScreenHarness harness;
    std::vector<std::string> posted;
};

TEST_F(GameBubbleResultTest, WonWithTwoStarsShowsTwoAndLightsThemAtTheirTimes) {
    GameBubbleResult* dialog = open(true, 12340, 2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->getIsWon());
    EXPECT_TRUE(visible(*dialog, "win_1star"));
    EXPECT_TRUE(visible(*dialog, "win_2star"));
    EXPECT_FALSE(visible(*dialog, "win_3star"));
    EXPECT_FALSE(visible(*dialog, "btn_restart"));
    auto* score = dynamic_cast<stage::AtlasLabel*>(dialog->widget("AtlasLabel_score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "12340");
    EXPECT_EQ(harness.effectPlays("win"), 1);
    EXPECT_EQ(harness.effectPlays("lose"), 0);

    // At 60 frames a second 11 frames last 0.183 s and 13 last 0.217 s, so the first star's moment
    // at 0.2 s falls between the two checks.
    harness.frames(11); // 0.18 s
    EXPECT_EQ(harness.effectPlays("star1"), 0);
    EXPECT_TRUE(starLights(*dialog).empty());
    harness.frames(2); // 0.2 s
    EXPECT_EQ(harness.effectPlays("star1"), 1);
    ASSERT_EQ(starLights(*dialog).size(), 1u);
    stage::Armature* light = screen_test::findNode<stage::Armature>(starLights(*dialog)[0]);
    EXPECT_EQ(light->getAnimation()->getCurrentMovementID(), "star_Light");

    // The clock goes from 0.217 s to 0.717 s, by which time the second star is lit, and then to
    // 1.717 s, well past the third star's moment.
    harness.seconds(0.5f); // 0.7 s
    EXPECT_EQ(harness.effectPlays("star2"), 1);
    EXPECT_EQ(starLights(*dialog).size(), 2u);
    harness.seconds(1.0f); // past 1.2 s: the third star was not earned
    EXPECT_EQ(harness.effectPlays("star3"), 0);
    EXPECT_EQ(starLights(*dialog).size(), 2u);
}

TEST_F(GameBubbleResultTest, LostShowsTheLostLayoutWithItsScore) {
    GameBubbleResult* dialog = open(false, 4560, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->getIsWon());
    EXPECT_NE(dialog->widget("lose_panel"), nullptr);
    // The won and lost dialogs come from different layouts, so the continue button is absent here
    // and not merely hidden.
    EXPECT_EQ(dialog->widget("btn_continue"), nullptr);
    EXPECT_TRUE(visible(*dialog, "btn_restart"));
    EXPECT_EQ(dynamic_cast<stage::AtlasLabel*>(dialog->widget("AtlasLabel_score"))->getString(), "4560");
    EXPECT_EQ(harness.effectPlays("lose"), 1);
    // 1.5 s goes beyond the last star's moment at 1.2 s, so not even a late star can be missed.
    harness.seconds(1.5f);
    EXPECT_EQ(harness.effectPlays("star1"), 0);
    EXPECT_EQ(harness.effectPlays("win"), 0);
}

TEST_F(GameBubbleResultTest, EnteringReportsTheOutcomeAndCountsTheResult) {
    struct Case {
        bool won;
        const char* call;
        const char* event;
    };
    for (const Case& c : {Case{true, "finishLevel", "win_level"}, Case{false, "failLevel", "fail_level"}}) {
        SCOPED_TRACE(c.event);
        // Both records are emptied for each case, so that a size of 1 below means one report from
        // this opening.
        harness.analytics.clear();
        harness.host->clear();
        // The counter is not reset between cases, so the test compares it with its value just
        // before opening.
        const int results = GlobalData::sharedGlobalData()->getGameResut();
        ASSERT_NE(open(c.won, 100, c.won ? 1 : 0), nullptr);
        EXPECT_EQ(GlobalData::sharedGlobalData()->getGameResut(), results + 1);
        ASSERT_EQ(harness.analytics.size(), 1u);
        EXPECT_EQ(harness.analytics[0].call, c.call);
        EXPECT_EQ(harness.analytics[0].argument, "7");
        ASSERT_EQ(harness.host->events().size(), 1u);
        EXPECT_EQ(harness.host->events()[0].eventId, c.event);
        EXPECT_EQ(harness.host->events()[0].label, "level_id");
        // The host receives the level as a number, while analytics gets it as text.
        EXPECT_EQ(harness.host->events()[0].value, kLevel);
    }
}

TEST_F(GameBubbleResultTest, TheMusicStopsWhileItIsOpenAndTheFirstTouchBringsItBack) {
    SoundControl* sound = SoundControl::sharedSoundControl();
    // Music has to be running first, or its silence after opening would prove nothing.
    sound->playBackgroundMusic("bgm", true);
    ASSERT_TRUE(musicPlaying());
    GameBubbleResult* dialog = open(true, 500, 1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(musicPlaying());
    EXPECT_FALSE(sound->GetIsSoundOn());
    EXPECT_EQ(harness.effectPlays("target"), 1);

    // Touchable at once: a finger down on the menu button brings the music back before any choice.
    harness.press(screen_test::ScreenHarness::centreOf(*dialog->widget("btn_menu")));
    EXPECT_TRUE(musicPlaying());
    EXPECT_TRUE(sound->GetIsSoundOn());
    // press() puts the finger down without lifting it, so the music is back although no button has
    // been chosen.
    EXPECT_TRUE(posted.empty());
}

TEST_F(GameBubbleResultTest, MusicThatWasOffStaysOff) {
    // Switched off before the dialog opens. The first touch must restore the earlier setting, not
    // simply turn the sound on.
    SoundControl::sharedSoundControl()->SetIsSoundOn(false);
    GameBubbleResult* dialog = open(false, 0, 0);
    ASSERT_NE(dialog, nullptr);
    harness.tapWidget(dialog->widget("btn_restart"));
    // Time for the dialog to close, so that the check covers leaving it as well as touching it.
    harness.seconds(0.5f);
    EXPECT_FALSE(SoundControl::sharedSoundControl()->GetIsSoundOn());
    EXPECT_FALSE(musicPlaying());
}

TEST_F(GameBubbleResultTest, EachButtonPostsItsMessageOnceAfterRemove) {
    struct Case {
        bool won;
        const char* button;
        const char* message;
    };
    for (const Case& c :
         {Case{true, "btn_continue", "result_next_msg"}, Case{true, "btn_menu", "result_menu_msg"},
          Case{false, "btn_restart", "result_replay_msg"}, Case{false, "btn_menu", "result_menu_msg"}}) {
        SCOPED_TRACE(c.button);
        // The four cases share one fixture, so the messages and host calls of the case before have
        // to be cleared.
        posted.clear();
        harness.host->clear();
        GameBubbleResult* dialog = open(c.won, 100, 1);
        ASSERT_NE(dialog, nullptr);
        stage::Scene* scene = screen_test::ScreenHarness::runningScene();
        stage::Widget* button = dialog->widget(c.button);
        ASSERT_NE(button, nullptr);
        harness.tapWidget(button);
        EXPECT_TRUE(dialog->getIsBusy());
        EXPECT_TRUE(posted.empty()); // "Remove" plays first
        // The native advertisement stays until the dialog leaves, and the count of 1 below shows
        // that it is hidden once.
        EXPECT_EQ(harness.host->callCount("hiddenNativeAd"), 0);
        harness.tapWidget(button); // ignored while busy
        // The menu button is tried too, since being busy has to block the other choices and not
        // just the button already used. In the two menu cases this is the same button again.
        harness.tapWidget(dialog->widget("btn_menu"));
        harness.seconds(0.5f);
        // Comparing the whole vector catches a second message as well as a wrong one.
        EXPECT_EQ(posted, std::vector<std::string>{c.message});
        EXPECT_EQ(harness.host->callCount("hiddenNativeAd"), 1);
        EXPECT_EQ(scene->getChildByTag(kResultDialogTag), nullptr);
    }
}

// Where the panel goes, and where the star lights land, on a phone-shaped screen and on a wide
// one with side bars, with and without the host's native advertisement.
struct Placement {
    stage::Size frame;
    bool nativeAds;
};

class GameBubbleResultPlacementTest : public GameBubbleResultTest,
                                      public ::testing::WithParamInterface<Placement> {
protected:
    // The harness needs the frame when it is constructed, so it is handed over here. googletest
    // sets the parameter before it builds the fixture, which makes GetParam() usable at this
    // point.
    GameBubbleResultPlacementTest() : GameBubbleResultTest(GetParam().frame) {}
};

TEST_P(GameBubbleResultPlacementTest, ThePanelIsCentredOrLeftForTheAdAndTheLightsSitOnTheStars) {
    // Set before open(), because the dialog asks once while opening and places its panel by the
    // answer.
    harness.host->setAnswer("isNativeAdsAvailable", GetParam().nativeAds);
    GameBubbleResult* dialog = open(true, 900, 3);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(harness.host->callCount("isNativeAdsAvailable"), 1);
    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    const stage::Vec2 panel = dialog->widget("win_panel")->convertToWorldSpace({0, 0});
    EXPECT_NEAR(panel.x, visible.width / 2, 0.5f);
    if (GetParam().nativeAds) {
        // A shift of zero goes with a panel that stands more than 20 above the middle, and a
        // positive shift with one on the middle. With a visible height of 1280, the first would
        // mean a y above 660 and the second a y of 640.
        EXPECT_FLOAT_EQ(GameBubbleResult::getPanelShift(), 0.0f);
        EXPECT_GT(panel.y, visible.height / 2 + 20); // room for the advertisement under the buttons
    } else {
        EXPECT_GT(GameBubbleResult::getPanelShift(), 0.0f);
        EXPECT_NEAR(panel.y, visible.height / 2, 0.5f);
    }
    // The third light is due at 1.2 s, so after 1.3 s the three lights are there.
    harness.seconds(1.3f);
    const std::vector<stage::Sprite*> lights = starLights(*dialog);
    ASSERT_EQ(lights.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k + 1);
        // For k = 0 the name is "win_1star_2", for k = 2 it is "win_3star_2".
        const std::string anchor = "win_" + std::to_string(k + 1) + "star_2";
        const stage::Vec2 star = dialog->widget(anchor.c_str())->convertToWorldSpaceAR({0, 0});
        // The lights are children of the dialog while the stars belong to its layout, so the two
        // positions can be compared only in world space.
        const stage::Vec2 light = lights[k]->convertToWorldSpace({0, 0});
        EXPECT_NEAR(light.x, star.x, 0.5f);
        EXPECT_NEAR(light.y, star.y, 0.5f);
    }
}

// Width to height is 0.56 for the first frame, 0.75 for the wide one and 0.46 for the tallest,
// which is run without the advertisement.
INSTANTIATE_TEST_SUITE_P(Screens, GameBubbleResultPlacementTest,
                         ::testing::Values(Placement{{720, 1280}, false}, Placement{{720, 1280}, true},
                                           Placement{{1536, 2048}, false}, Placement{{1536, 2048}, true},
                                           Placement{{720, 1560}, false}));

TEST(GameBubbleResultLevelTest, AGoalMetBelowTheFirstStarEndsInTheLostLayout) {
    board_test::LevelHarness h;
    // A goal of 0 is met without a throw, and the star limits keep the stars at 0. That separates
    // meeting the goal from earning a star.
    ASSERT_TRUE(h.open(board_test::LevelBuilder()
                           .row(0, "lan lan lan lan lan lan lan lan lan lan lan")
                           .goal(1, 0, "hong")
                           .stars(1000000, 2000000, 3000000) // out of reach, bonus throws included
                           .shots({"hong"})));
    ASSERT_TRUE(h.untilPlayable());
    stage::UserDefault::getInstance().setIntegerForKey("HAVE_RATE_LEVEL", 100000); // no rating prompt first
    h.controller->gameOver();
    ASSERT_TRUE(h.runUntil([&] { return h.controller->getChildByTag(kResultDialogTag) != nullptr; }, 1200));
    // Without this check the lost layout could have another cause than the missing star.
    ASSERT_EQ(h.controller->getStarNum(), 0);
    // Here the dialog hangs under the level controller, unlike in the fixture, which adds it to
    // the scene.
    auto* dialog = dynamic_cast<GameBubbleResult*>(h.controller->getChildByTag(kResultDialogTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->getIsWon());
    EXPECT_NE(dialog->widget("lose_panel"), nullptr);
    EXPECT_EQ(dialog->widget("btn_continue"), nullptr);
}

TEST(GameBubbleResultFileTest, AMissingLayoutMeansNoDialogAndTheMusicPlaysOn) {
    screen_test::ScreenHarness harness;
    harness.run();
    stage::LayoutReader::getInstance().purge(); // an earlier test may have read the real file
    // The file exists but cannot be parsed. It is the lost layout, hence the win flag of false
    // below; a won dialog would not read it.
    harness.writeFile("UI/Lose_UI.ExportJson", "{ not a layout");
    SoundControl::sharedSoundControl()->playBackgroundMusic("bgm", true);
    GlobalData::sharedGlobalData()->setGameWin(false);
    EXPECT_EQ(GameBubbleResult::create(), nullptr);
    // create() has to fail before it silences anything, because without a dialog no touch would
    // ever bring the music back.
    EXPECT_TRUE(SoundControl::sharedSoundControl()->GetIsSoundOn());
    EXPECT_TRUE(harness.backend().nullAudio().isMusicPlaying());
    stage::LayoutReader::getInstance().purge(); // later tests read the real file again
}

} // namespace
