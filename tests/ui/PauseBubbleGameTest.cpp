/*
 * Checks the pause dialog by itself and inside a running level. By itself it shows and changes the
 * stored sound settings, and its buttons work only once the "Add" animation has ended. In a level
 * it also has to clear the controller's pointer to it when it goes. The messages it posts are
 * recorded in order, since the moment of posting differs: resume waits for the "Remove" animation,
 * while restart and menu post at once.
 */
#include "ui/PauseBubbleGame.h"

#include "data/SoundControl.h"
#include "profile/UserData.h"
#include "stage/NotificationCenter.h"
#include "stage/RefPtr.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/CheckBox.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Slider.h"
#include "stage/ui/TouchGroup.h"
#include "support/LevelHarness.h"
#include "support/ScreenHarness.h"

#include <gtest/gtest.h>

namespace {

using screen_test::ScreenHarness;

// Records the pause dialog's messages, in order.
struct Messages {
    // The callbacks write into this object, so it is registered as their observer and the
    // destructor must take it off again; otherwise a later message would reach a destroyed vector.
    Messages() {
        for (const char* message : {"pause_menu_msg", "pause_replay_msg", "pause_continue_msg"}) {
            stage::NotificationCenter::getInstance().addObserver(
                this, message, [this, message](stage::Ref*) { posted.push_back(message); });
        }
    }
    ~Messages() { stage::NotificationCenter::getInstance().removeAllObservers(this); }
    std::vector<std::string> posted;
};

class PauseBubbleGameTest : public ::testing::Test {
protected:
    // Returns the dialog before its opening animation has run, so the buttons do not react yet.
    // Null means that creation failed.
    PauseBubbleGame* open() {
        stage::Scene* scene = harness.run();
        PauseBubbleGame* dialog = PauseBubbleGame::create();
        if (dialog) {
            scene->addChild(dialog, 21);
        }
        return dialog;
    }
    stage::Slider* slider(PauseBubbleGame& dialog, const char* name) {
        return dynamic_cast<stage::Slider*>(dialog.widget(name));
    }
    stage::CheckBox* box(PauseBubbleGame& dialog, const char* name) {
        return dynamic_cast<stage::CheckBox*>(dialog.widget(name));
    }
    // A finger down and up on the slider at percent of its width.
    void slide(stage::Slider& s, int percent) {
        // Turns the percentage into a point on the slider's middle line: on a slider 200 points
        // wide, 50 gives x = 100, which is then converted to stage coordinates.
        const stage::Size size = s.getContentSize();
        const stage::Vec2 p = s.convertToWorldSpace({size.width * percent / 100.0f, size.height / 2});
        harness.tap(p);
        harness.frames(5); // past the 68 ms in which a repeated effect is dropped
    }

    ScreenHarness harness;
    // Declared after the harness so that it is destroyed first, while the stage is still up.
    Messages messages;
};

TEST_F(PauseBubbleGameTest, TheSwitchesShowTheStoredSoundSettings) {
    SoundControl::sharedSoundControl()->SetIsSoundOn(false); // music
    UserData::sharedUserData()->setCurrentLevel(12);
    PauseBubbleGame* dialog = open();
    ASSERT_NE(dialog, nullptr);
    stage::Slider* music = slider(*dialog, "Slider_music");
    stage::Slider* effects = slider(*dialog, "Slider_sound");
    ASSERT_TRUE(music && effects);
    // A slider has two resting places, 15 for off and 85 for on.
    EXPECT_EQ(music->getPercent(), 15);
    EXPECT_EQ(music->getTag(), 2024);
    EXPECT_EQ(effects->getPercent(), 85);
    EXPECT_EQ(effects->getTag(), 2025);
    stage::CheckBox* musicBox = box(*dialog, "CheckBox_music");
    stage::CheckBox* effectsBox = box(*dialog, "CheckBox_sound");
    ASSERT_TRUE(musicBox && effectsBox);
    // The box is selected when its sound is off, the reverse of what a tick might suggest.
    EXPECT_TRUE(musicBox->isSelected());
    EXPECT_EQ(musicBox->getTag(), 19997);
    EXPECT_FALSE(effectsBox->isSelected());
    EXPECT_EQ(effectsBox->getTag(), 19998);
    auto* level = dynamic_cast<stage::AtlasLabel*>(dialog->widget("AtlasLabel_level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "12");
    EXPECT_EQ(harness.effectPlays("target"), 1);
    // Opening the dialog reports exactly one event to the host.
    ASSERT_EQ(harness.host->events().size(), 1u);
    EXPECT_EQ(harness.host->events()[0].eventId, "into_pause");
    EXPECT_EQ(harness.host->events()[0].label, "into_pause");
    EXPECT_EQ(harness.host->events()[0].value, 1);
}

TEST_F(PauseBubbleGameTest, SlidersSnapAtHalfWayAndSwitchTheirSound) {
    PauseBubbleGame* dialog = open();
    ASSERT_NE(dialog, nullptr);
    SoundControl* sound = SoundControl::sharedSoundControl();
    // Music has to be playing first, so that the switch can be seen to stop it and start it again.
    sound->playBackgroundMusic("bgm", true);
    stage::Slider* music = slider(*dialog, "Slider_music");
    stage::Slider* effects = slider(*dialog, "Slider_sound");
    stage::CheckBox* musicBox = box(*dialog, "CheckBox_music");
    ASSERT_TRUE(music && effects && musicBox);
    // The sliders take fingers while "Add" still plays.
    slide(*music, 50);
    // Exactly half way still counts as off, and 51 is the first value that counts as on.
    EXPECT_EQ(music->getPercent(), 15);
    EXPECT_FALSE(sound->GetIsSoundOn());
    EXPECT_FALSE(harness.backend().nullAudio().isMusicPlaying());
    EXPECT_TRUE(musicBox->isSelected());
    EXPECT_EQ(harness.effectPlays("btn"), 1);
    slide(*music, 51);
    EXPECT_EQ(music->getPercent(), 85);
    EXPECT_TRUE(sound->GetIsSoundOn());
    EXPECT_TRUE(harness.backend().nullAudio().isMusicPlaying());
    EXPECT_FALSE(musicBox->isSelected());
    EXPECT_EQ(harness.effectPlays("btn"), 2);

    // The setting changes before the click sound is played, so turning the effects off is silent
    // and turning them on is heard.
    slide(*effects, 30);
    EXPECT_EQ(effects->getPercent(), 15);
    EXPECT_FALSE(sound->GetIsMusicOn());
    EXPECT_EQ(harness.effectPlays("btn"), 2); // the effects are off: silent
    slide(*effects, 40);                      // the same side: nothing changes
    EXPECT_FALSE(sound->GetIsMusicOn());
    slide(*effects, 90);
    EXPECT_EQ(effects->getPercent(), 85);
    EXPECT_TRUE(sound->GetIsMusicOn());
    EXPECT_EQ(harness.effectPlays("btn"), 3);
}

// The first tap comes during "Add" and must leave no trace: the dialog is not busy, and only the
// later restart shows up in the messages.
TEST_F(PauseBubbleGameTest, ButtonsWaitForAddAndTheInterstitialFollows) {
    PauseBubbleGame* dialog = open();
    ASSERT_NE(dialog, nullptr);
    harness.tapWidget(dialog->widget("btn_resume"));
    EXPECT_FALSE(dialog->getIsBusy());
    harness.seconds(0.3f);
    EXPECT_TRUE(dialog->getIsOpened());
    harness.tapWidget(dialog->widget("btn_restart"));
    EXPECT_EQ(messages.posted, std::vector<std::string>{"pause_replay_msg"});
    EXPECT_EQ(harness.host->callCount("hiddenNativeAd"), 1);
    // Restart takes the dialog off the scene in the same step, without a closing animation to wait
    // for.
    EXPECT_EQ(ScreenHarness::runningScene()->getChildrenCount(), 0u);
}

TEST_F(PauseBubbleGameTest, ThePanelIsCentredOrLeftForTheNativeAd) {
    for (bool ads : {false, true}) {
        SCOPED_TRACE(ads ? "native ads" : "no native ads");
        // The answer has to be set before create, where the panel gets its place. With an ad
        // available the panel's origin moves up from 640 to above 660.
        harness.host->setAnswer("isNativeAdsAvailable", ads);
        PauseBubbleGame* dialog = PauseBubbleGame::create();
        ASSERT_NE(dialog, nullptr);
        const float y = dialog->widget("paused_panel")->convertToWorldSpace({0, 0}).y;
        if (ads) {
            EXPECT_GT(y, 660.0f);
        } else {
            EXPECT_NEAR(y, 640.0f, 0.5f);
        }
    }
}

TEST(PauseBubbleGameFileTest, ALayoutWithoutItsSlidersMeansNoDialog) {
    ScreenHarness harness;
    stage::LayoutReader::getInstance().purge(); // an earlier test may have read the real file
    // The layout is valid but holds only its root panel, so creation has to fail because of the
    // missing sliders and not because of a file that cannot be read.
    harness.writeFile("UI/Paused_UI.ExportJson", R"({"format": "quellmoor-layout", "version": 1,
        "root": {"type": "panel", "name": "root", "width": 720, "height": 1280}})");
    EXPECT_EQ(PauseBubbleGame::create(), nullptr);
    stage::LayoutReader::getInstance().purge(); // later tests read the real file again
}

// In a level: the dialog tells the level controller when it is gone.
class PauseBubbleGameInLevelTest : public ::testing::Test {
protected:
    // Links the two both ways, as in play: the dialog knows its controller and the controller its
    // pause layer. The 12 frames let "Add" finish so that the buttons react. The callers assert
    // both the dialog and the controller before going on.
    PauseBubbleGame* pause() {
        EXPECT_TRUE(h.open(board_test::LevelBuilder()
                               .row(0, "lan lan lan lan lan lan lan lan lan lan lan")
                               .goal(1, 5, "hong")
                               .shots({"hong"})));
        EXPECT_TRUE(h.untilPlayable());
        PauseBubbleGame* dialog = PauseBubbleGame::create();
        if (dialog && h.controller) {
            dialog->setGameLayer(h.controller);
            h.controller->setPauseLayer(dialog);
            h.controller->addChild(dialog, 21);
            h.frames(12); // "Add"
        }
        return dialog;
    }
    void tap(stage::Widget* w) { h.tap(ScreenHarness::centreOf(*w)); }

    board_test::LevelHarness h;
    Messages messages;
};

TEST_F(PauseBubbleGameInLevelTest, ResumePlaysRemoveThenPostsAndClearsThePausePointer) {
    PauseBubbleGame* dialog = pause();
    ASSERT_TRUE(dialog && h.controller);
    tap(dialog->widget("btn_resume"));
    EXPECT_TRUE(messages.posted.empty()); // "Remove" plays first
    // The controller keeps its pointer for as long as the dialog is still on stage playing
    // "Remove".
    EXPECT_EQ(h.controller->getPauseLayer(), dialog);
    // The single message expected below proves that this second button was ignored.
    tap(dialog->widget("btn_menu")); // busy: ignored
    h.frames(12);
    EXPECT_EQ(messages.posted, std::vector<std::string>{"pause_continue_msg"});
    EXPECT_EQ(h.controller->getPauseLayer(), nullptr);
    EXPECT_EQ(screen_test::findNode<PauseBubbleGame>(h.controller), nullptr);
}

TEST_F(PauseBubbleGameInLevelTest, MenuPostsAtOnceAndLeavesTheLevelToTheSceneChange) {
    PauseBubbleGame* dialog = pause();
    ASSERT_TRUE(dialog && h.controller);
    stage::RefPtr<GameBubbleshooterLayer> keep(h.controller); // the level may replace its scene
    tap(dialog->widget("btn_menu"));
    // No frames are stepped after the tap, so the message must have been posted within it.
    EXPECT_EQ(messages.posted, std::vector<std::string>{"pause_menu_msg"});
    EXPECT_EQ(screen_test::findNode<PauseBubbleGame>(keep.get()), nullptr);
    // The controller counts a dialog as open only while it is on stage, so nothing dangles.
    EXPECT_EQ(keep->getPauseLayer(), nullptr);
}

} // namespace
