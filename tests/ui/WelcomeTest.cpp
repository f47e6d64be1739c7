/*
 * Tests the start screen: its two sound switches, the like, share and play buttons, the icon shown
 * by the host, and what it reports on entering and leaving. The fixture's open sets the switches,
 * creates the screen and adds it to a scene that is already running, then lets time pass for the
 * buttons to come in. A test then taps widgets by name and reads the outcome from SoundControl,
 * the harness's host and analytics records, or a recording delegate. Answers of the host must be
 * set before open, since the screen asks for them while it is being brought up.
 */
#include "ui/Welcome.h"

#include "data/SoundControl.h"
#include "stage/Menu.h"
#include "stage/NotificationCenter.h"
#include "stage/Scene.h"
#include "stage/ui/CheckBox.h"
#include "stage/ui/TouchGroup.h"
#include "support/ScreenHarness.h"
#include "ui/UiDelegate.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using screen_test::ScreenHarness;

// Only notes the request, so the screen stays on its scene and stays busy after play. The unnamed
// namespace keeps this type apart from the one of the same name in the level map's tests.
struct RecordingDelegate : UiDelegate {
    void removeThisNode(int tag, stage::Node* sender) override { requests.emplace_back(tag, sender); }
    std::vector<std::pair<int, stage::Node*>> requests;
};

class WelcomeTest : public ::testing::Test {
protected:
    // The default frame lets TEST_F create the fixture without arguments, while a derived fixture
    // can pass another size before the harness is built.
    explicit WelcomeTest(stage::Size frame = {720, 1280}) : harness(frame) {}

    /// The start screen on a running scene, with the switches as given beforehand, once "Add" has
    /// brought its buttons in.
    Welcome* open(bool musicOn = true, bool effectsOn = true, float settle = 0.7f) {
        // The scene is started once and used again, so a test can open several screens one after
        // the other.
        if (!scene) {
            scene = harness.run();
        }
        // The names are crossed: the "sound" switch holds the music and the "music" switch the
        // effects. Both are set before the screen is created, so that its boxes start in the
        // matching state.
        SoundControl::sharedSoundControl()->SetIsSoundOn(musicOn);
        SoundControl::sharedSoundControl()->SetIsMusicOn(effectsOn);
        Welcome* welcome = Welcome::create();
        // A fatal assertion cannot be used in a function that returns a value, so a null screen is
        // reported here and handed back to the caller.
        EXPECT_NE(welcome, nullptr);
        if (welcome) {
            scene->addChild(welcome);
            harness.seconds(settle);
        }
        return welcome;
    }
    stage::CheckBox* box(Welcome* welcome, const char* name) {
        // Null if there is no such widget or it is not a check box.
        return dynamic_cast<stage::CheckBox*>(welcome->getLayoutGroup()->findWidgetByName(name));
    }
    stage::Widget* button(Welcome* welcome, const char* name) {
        return welcome->getLayoutGroup()->findWidgetByName(name);
    }
    // Counts only the records whose argument is "03", the page this screen reports.
    int analyticsCount(const std::string& call) const {
        int n = 0;
        for (const AnalyticsRecord& record : harness.analytics) {
            n += record.call == call && record.argument == "03";
        }
        return n;
    }

    ScreenHarness harness;
    stage::Scene* scene = nullptr;
};

TEST_F(WelcomeTest, TheBoxesAreCrossedOverAndShowASwitchSelectedWhileItIsOff) {
    struct Case {
        bool musicOn, effectsOn;
    };
    // All four combinations are tried, so a box wired to the wrong switch shows up: after each tap
    // the other switch must be unchanged.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        Welcome* welcome = open(c.musicOn, c.effectsOn);
        ASSERT_NE(welcome, nullptr);
        SoundControl* sound = SoundControl::sharedSoundControl();
        stage::CheckBox* musicBox = box(welcome, "CheckBox_sound");
        stage::CheckBox* effectsBox = box(welcome, "CheckBox_music");
        ASSERT_TRUE(musicBox && effectsBox);
        EXPECT_EQ(musicBox->isSelected(), !c.musicOn);
        EXPECT_EQ(effectsBox->isSelected(), !c.effectsOn);

        // With the music on, the box starts unselected; the tap turns the music off and selects
        // the box. With the music off it goes the other way round.
        harness.tapWidget(musicBox);
        EXPECT_EQ(sound->GetIsSoundOn(), !c.musicOn) << "\"CheckBox_sound\" switches the music";
        EXPECT_EQ(sound->GetIsMusicOn(), c.effectsOn);
        EXPECT_EQ(musicBox->isSelected(), c.musicOn);
        EXPECT_FALSE(welcome->getIsBusy());

        harness.tapWidget(effectsBox);
        EXPECT_EQ(sound->GetIsMusicOn(), !c.effectsOn) << "\"CheckBox_music\" switches the effects";
        EXPECT_EQ(sound->GetIsSoundOn(), !c.musicOn);
        EXPECT_EQ(effectsBox->isSelected(), c.effectsOn);
        // Removed so that the next round's screen is alone on the shared scene.
        welcome->removeFromParent();
    }
}

TEST_F(WelcomeTest, ABoxFlippedWhileTheScreenIsBusyStillShowsItsSwitch) {
    Welcome* welcome = open();
    RecordingDelegate delegate; // takes the play request and leaves the screen busy
    welcome->setDelegate(&delegate);
    harness.tapWidget(button(welcome, "btn_play"));
    ASSERT_TRUE(welcome->getIsBusy());
    stage::CheckBox* musicBox = box(welcome, "CheckBox_sound");
    // A tap flips the box by itself, so while the screen is busy the box has to be set back to
    // match the switch, which does not change.
    harness.tapWidget(musicBox);
    EXPECT_TRUE(SoundControl::sharedSoundControl()->GetIsSoundOn());
    EXPECT_FALSE(musicBox->isSelected());
}

TEST_F(WelcomeTest, LikeAndShareCallTheHostEveryTime) {
    Welcome* welcome = open();
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(harness.host->callCount("hideBanner"), 1);
    for (int i = 0; i < 2; ++i) {
        harness.tapWidget(button(welcome, "btn_like"));
        harness.frames(5); // the same effect again within 68 ms would be dropped
        harness.tapWidget(button(welcome, "btn_share"));
        harness.frames(5);
    }
    EXPECT_EQ(harness.host->callCount("callViewInMarket"), 2);
    EXPECT_EQ(harness.host->callCount("callShare"), 2);
    // Two rounds of two buttons, each tap with its own sound.
    EXPECT_EQ(harness.effectPlays("btn"), 4);
    EXPECT_EQ(harness.effectPlays("target"), 0) << "a screen, not a dialog";
}

TEST_F(WelcomeTest, WithoutAnIconTheHostIsNotAskedToShowOne) {
    Welcome* welcome = open();
    // The host is asked once whether it has an icon. Without an answer set for it, neither the
    // icon nor the menu that takes its taps is made.
    EXPECT_EQ(harness.host->callCount("hasIcon"), 1);
    EXPECT_EQ(harness.host->callCount("showIcon"), 0);
    EXPECT_EQ(screen_test::findNode<stage::Menu>(welcome), nullptr) << "no place for icon taps";
}

// The icon's size and place, as fractions of the visible size, from the like button.
void expectIconBesideLike(ScreenHarness& harness, Welcome* welcome) {
    const stage::Widget* like = welcome->getLayoutGroup()->findWidgetByName("btn_like");
    ASSERT_NE(like, nullptr);
    const stage::Size visible = stage::Director::getInstance().getVisibleSize();
    // The side of the square icon: the like button's height, scaled by how much wider the visible
    // area is than 720. At a width of 960, a button 90 high gives 120.
    const float b = like->getContentSize().height * visible.width / 720.0f;
    // The height of the button's anchor point above the bottom of the screen.
    const float p = like->convertToWorldSpace(like->getAnchorPointInPoints()).y;
    const RecordedIcon& icon = harness.host->lastIcon();
    // Width and height are both fractions of the visible height, which keeps the icon square; only
    // x is a fraction of the width.
    EXPECT_FLOAT_EQ(icon.width, b / visible.height);
    EXPECT_FLOAT_EQ(icon.height, b / visible.height);
    EXPECT_FLOAT_EQ(icon.x, 0.75f);
    // The host measures y downwards from the top, the scene upwards from the bottom. With b = 100,
    // p = 100 and a height of 1280, the icon's upper edge is 100 + 100 + 10 + 150 = 360 above the
    // bottom, so y is 1 - 360 / 1280 = 0.71875.
    EXPECT_NEAR(icon.y, 1.0f - (p + b + 10) / visible.height - 1.5f * b / visible.height, 1e-6);
    // It sits above the like button, inside the screen.
    EXPECT_GT(icon.y, 0.0f);
    EXPECT_LT(icon.y + icon.height, 1.0f - (p + like->getContentSize().height / 2) / visible.height);

    // The taps that reach the game at the icon's place report a click.
    stage::Node* found = nullptr;
    for (stage::Node* child : welcome->getChildren()) {
        if (auto* menu = dynamic_cast<stage::Menu*>(child)) {
            found = menu->getChildByTag(kWelcomeIconTag);
        }
    }
    ASSERT_NE(found, nullptr);
    // Turns the icon's centre back into scene coordinates. In the example above it lies 360 - 50 =
    // 310 above the bottom.
    const float y = (1.0f - icon.y - icon.height / 2) * visible.height;
    EXPECT_NEAR(ScreenHarness::centreOf(*found).x, icon.x * visible.width + b / 2, 0.01);
    harness.tap({icon.x * visible.width + b / 2, y});
    EXPECT_EQ(harness.host->callCount("clickIcon"), 1);
}

TEST_F(WelcomeTest, TheIconIsPlacedAboveTheLikeButton) {
    harness.host->setAnswer("hasIcon", true);
    Welcome* welcome = open();
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(harness.host->callCount("showIcon"), 1);
    expectIconBesideLike(harness, welcome);
}

class WideWelcomeTest : public WelcomeTest {
protected:
    WideWelcomeTest() : WelcomeTest({1536, 2048}) {}
};

TEST_F(WideWelcomeTest, OnAWideScreenTheIconGrowsWithTheVisibleWidth) {
    harness.host->setAnswer("hasIcon", true);
    Welcome* welcome = open();
    ASSERT_NE(welcome, nullptr);
    // At a width of 720 the scale would be 1 and this test would show nothing beyond the one
    // before it, so the frame must really give a wider area.
    ASSERT_GT(stage::Director::getInstance().getVisibleSize().width, 720.0f);
    expectIconBesideLike(harness, welcome);
}

TEST_F(WelcomeTest, PlayGoesToTheDelegateOnce) {
    Welcome* welcome = open();
    RecordingDelegate delegate;
    welcome->setDelegate(&delegate);
    harness.tapWidget(button(welcome, "btn_play"));
    // The delegate has left the screen busy, so this tap must not add a second request.
    harness.tapWidget(button(welcome, "btn_play")); // busy: the first request stands
    ASSERT_EQ(delegate.requests.size(), 1u);
    EXPECT_EQ(delegate.requests[0].first, kWelcomePlayTag);
    EXPECT_EQ(delegate.requests[0].second, welcome);
    EXPECT_EQ(welcome->getParent(), scene);
}

TEST_F(WelcomeTest, WithoutADelegatePlayRemovesTheScreen) {
    Welcome* welcome = open();
    harness.tapWidget(button(welcome, "btn_play"));
    // Searches the scene instead of using the welcome pointer, which may no longer be valid once
    // the screen has been removed.
    EXPECT_EQ(screen_test::findNode<Welcome>(scene), nullptr);
}

TEST_F(WelcomeTest, TheScreenReportsItsPageAndAsksForTheRewardCheckASecondAfterEntry) {
    // No settling time, so that the second is counted from the entry itself.
    Welcome* welcome = open(true, true, 0.0f);
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(analyticsCount("startLevel"), 1);
    EXPECT_EQ(analyticsCount("finishLevel"), 0);
    harness.seconds(0.9f);
    EXPECT_EQ(harness.host->callCount("callStartRewardAwaken"), 0);
    // 1.1 seconds after entry the check has been asked for once; the two further seconds show that
    // it does not repeat.
    harness.seconds(0.2f);
    EXPECT_EQ(harness.host->callCount("callStartRewardAwaken"), 1);
    harness.seconds(2.0f);
    EXPECT_EQ(harness.host->callCount("callStartRewardAwaken"), 1);
    // The end of the page is reported on leaving, not earlier.
    welcome->removeFromParent();
    EXPECT_EQ(analyticsCount("finishLevel"), 1);
}

TEST_F(WelcomeTest, TheFreeCoinsDialogClosingClearsTheBusyFlagUntilTheScreenLeaves) {
    Welcome* welcome = open();
    RecordingDelegate delegate;
    welcome->setDelegate(&delegate);
    harness.tapWidget(button(welcome, "btn_play"));
    ASSERT_TRUE(welcome->getIsBusy());
    stage::NotificationCenter::getInstance().postNotification("free_coins_close_msg");
    EXPECT_FALSE(welcome->getIsBusy());
    welcome->removeFromParent();
    // Leaving must take the observer away, or a later message would reach a screen that is gone.
    EXPECT_EQ(stage::NotificationCenter::getInstance().observerCount("free_coins_close_msg"), 0u);
}

} // namespace
