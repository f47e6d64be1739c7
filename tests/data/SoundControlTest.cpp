/*
 * Checks how sound requests are looked up by name in a catalogue, throttled and passed on to the
 * audio backend. Most effects start at once unless the same file was requested too recently, while
 * "eliminate" goes into a queue that upPlayEffect empties one pop at a time. Two switches stored
 * in the profile gate playback: SetIsMusicOn governs the effects and SetIsSoundOn the background
 * music. The tests move clock_ by hand and count the calls that reached the backend. A test that
 * changes the catalogue must do so before its first sound() call.
 */
#include "data/SoundControl.h"

#include "data/GameDataTestFixture.h"
#include "profile/UserData.h"

namespace {

class SoundControlTest : public GameDataTestFixture {
protected:
    SoundControl& sound() { return *SoundControl::sharedSoundControl(); }
    // One frame of the level scene: the clock moves on, then the pop queue gets its chance.
    void frame(int milliseconds) {
        clock_.advance(milliseconds);
        sound().upPlayEffect();
    }
    int pops() const { return audioCalls("playEffect", "sound/eliminate.mp3"); }
};

TEST_F(SoundControlTest, LoadsTheCatalogueAndPreloadsEveryEffectButTheMusic) {
    const std::vector<SOUNDPARAM>& catalogue = sound().getCatalogue();
    ASSERT_EQ(catalogue.size(), 6u);
    EXPECT_EQ(catalogue[0].name, "bgm");
    EXPECT_EQ(catalogue[0].timepiece, 12500);
    EXPECT_EQ(catalogue[0].lastRequestMs, 1);
    EXPECT_FALSE(catalogue[3].open);
    EXPECT_EQ(sound().getCurrentMusicName(), "bgm");
    // Six entries give five preloads: only the music is left out, and the entry that is not open
    // is still preloaded.
    EXPECT_EQ(audioCalls("preloadEffect"), 5);
    EXPECT_EQ(audioCalls("preloadEffect", "sound/bgm.mp3"), 0);
}

// The gap must be longer than 68 ms: at 68 the second request is still dropped, at 69 it starts.
TEST_F(SoundControlTest, ARepeatWithin68MillisecondsIsDropped) {
    const struct {
        int gapMs;
        int starts;
    } cases[] = {{50, 1}, {68, 1}, {69, 2}, {100, 2}};
    for (const auto& c : cases) {
        // Each case starts with a new sound control, so request times from the case before cannot
        // drop its first request. Clearing the calls sets the count back to 0.
        destroySharedGameData();
        audio_->clearCalls();
        sound().playEffect("btn");
        clock_.advance(c.gapMs);
        sound().playEffect("btn");
        EXPECT_EQ(audioCalls("playEffect", "sound/btn.mp3"), c.starts) << c.gapMs << " ms apart";
        clock_.advance(1000);
    }
}

TEST_F(SoundControlTest, EachFileHasItsOwnGap) {
    sound().playEffect("btn");
    sound().playEffect("buy");
    EXPECT_EQ(audioCalls("playEffect", "sound/btn.mp3"), 1);
    EXPECT_EQ(audioCalls("playEffect", "sound/buy.mp3"), 1);
}

TEST_F(SoundControlTest, PopsAreQueuedAndLetOutOncePerFrameAndSixtyNineMilliseconds) {
    // The first pop waits from the moment the sound control is made, so it is made here, before
    // the frames are counted.
    sound();
    for (int i = 0; i < 5; ++i) {
        sound().playEffect("eliminate");
    }
    EXPECT_EQ(pops(), 0) << "queued, not played";
    frame(17);
    frame(17);
    frame(17);
    // Four frames of 17 ms make 68, one short of the 69 that a pop needs.
    frame(17);
    EXPECT_EQ(pops(), 0) << "68 ms since the sound control started";
    frame(1);
    EXPECT_EQ(pops(), 1);
    // Frames of 16 ms: a pop every fifth frame (80 ms) until the queue is empty.
    std::vector<int> popFrames;
    for (int f = 1; f <= 40; ++f) {
        const int before = pops();
        frame(16);
        if (pops() > before) {
            popFrames.push_back(f);
        }
    }
    // Four frames make 64 ms, too short, and the fifth makes 80. One of the five queued pops is
    // already out, so the other four leave at frames 5, 10, 15 and 20 and the last twenty frames
    // find nothing.
    EXPECT_EQ(popFrames, (std::vector<int>{5, 10, 15, 20}));
    // Many frames in one 69 ms window still let out only one pop.
    sound().playEffect("eliminate");
    sound().playEffect("eliminate");
    frame(100);
    sound().upPlayEffect();
    sound().upPlayEffect();
    // 1 + 4 pops went before and one more leaves here; the second of the new pair is still queued.
    EXPECT_EQ(pops(), 6);
}

TEST_F(SoundControlTest, TheThrottlingSurvivesTheClockWrappingAround) {
    // The clock starts at 2147483627. After the wrap it reads 19, and a plain difference of the
    // two would be hugely negative, so the elapsed time has to be counted across the wrap to come
    // out as 40.
    clock_.set(0x7FFFFFFFLL - 20);
    sound().playEffect("btn");
    clock_.advance(40); // the 31-bit clock has wrapped to 19
    sound().playEffect("btn");
    EXPECT_EQ(audioCalls("playEffect", "sound/btn.mp3"), 1) << "40 ms is within the gap";
    clock_.advance(100);
    sound().playEffect("btn");
    EXPECT_EQ(audioCalls("playEffect", "sound/btn.mp3"), 2);
}

TEST_F(SoundControlTest, EffectsOffStopsEffectsButQueuedPopsStillPlay) {
    sound().playEffect("eliminate");
    // The setter returns the state before the call, which is why switching off gives true and
    // switching on again gives false.
    EXPECT_TRUE(sound().SetIsMusicOn(false));
    EXPECT_EQ(audioCalls("stopAllEffects"), 1);
    EXPECT_FALSE(UserData::sharedUserData()->GetIsMusicOn()) << "stored in the profile";
    sound().playEffect("btn");
    sound().playEffect("eliminate");
    frame(100);
    // The second frame would let out another pop if the request made after the switch had been
    // queued.
    frame(100);
    EXPECT_EQ(audioCalls("playEffect", "sound/btn.mp3"), 0);
    EXPECT_EQ(pops(), 1) << "only the pop queued before the switch";
    EXPECT_FALSE(sound().SetIsMusicOn(true));
    sound().playEffect("btn");
    EXPECT_EQ(audioCalls("playEffect", "sound/btn.mp3"), 1);
}

TEST_F(SoundControlTest, SwitchingMusicOffAndOnRestartsTheTrack) {
    sound().playBackgroundMusic("bgm", true);
    EXPECT_EQ(audioCalls("playMusic", "sound/bgm.mp3 loop"), 1);
    EXPECT_TRUE(sound().isBackgroundMusicPlaying());

    EXPECT_TRUE(sound().SetIsSoundOn(false));
    EXPECT_EQ(audioCalls("stopMusic"), 1);
    EXPECT_FALSE(sound().isBackgroundMusicPlaying());
    EXPECT_FALSE(UserData::sharedUserData()->GetIsSoundOn()) << "stored in the profile";
    sound().playBackgroundMusic("bgm", true);
    EXPECT_EQ(audioCalls("playMusic"), 1) << "music is off";

    EXPECT_FALSE(sound().SetIsSoundOn(true));
    EXPECT_EQ(audioCalls("playMusic", "sound/bgm.mp3 loop"), 2) << "started again";
    // The music is already on and running, so this returns true and starts nothing. The setter
    // starts the remembered track only when none is playing.
    EXPECT_TRUE(sound().SetIsSoundOn(true));
    EXPECT_EQ(audioCalls("playMusic"), 2) << "already running";
}

TEST_F(SoundControlTest, ARunningTrackIsNeverReplacedOnlyItsNameRemembered) {
    sound().playBackgroundMusic("bgm", true);
    sound().playBackgroundMusic("menu2", true);
    EXPECT_EQ(audioCalls("playMusic"), 1);
    EXPECT_EQ(sound().getCurrentMusicName(), "menu2");
    // Switching off stops the running track, which is what allows the remembered name to start on
    // the way back.
    sound().SetIsSoundOn(false);
    sound().SetIsSoundOn(true);
    EXPECT_EQ(audioCalls("playMusic", "sound/menu2.mp3 loop"), 1) << "the remembered name starts next";
}

TEST_F(SoundControlTest, MusicStartsNothingWhileItsSwitchIsOff) {
    UserData::sharedUserData()->SetIsSoundOn(false);
    sound().playBackgroundMusic("bgm", true);
    sound().resumeBackgroundMusic();
    sound().rewindBackgroundMusic();
    EXPECT_EQ(audioCalls("playMusic"), 0);
    EXPECT_EQ(audioCalls("resumeMusic"), 0);
    EXPECT_EQ(audioCalls("rewindMusic"), 0);
    sound().pauseBackgroundMusic();
    EXPECT_EQ(audioCalls("pauseMusic"), 1) << "pausing always goes through";
}

// The second entry of the catalogue, btn, stands in for a name that is not open or not found.
TEST_F(SoundControlTest, UnknownAndClosedNamesPlayTheSecondEntry) {
    sound().playEffect("closed");
    EXPECT_EQ(audioCalls("playEffect", "sound/btn.mp3"), 1);
    EXPECT_EQ(audioCalls("playEffect", "sound/closed.mp3"), 0);
    clock_.advance(100);
    sound().playEffect("no such sound");
    // Both requests fall on btn at the same moment, so only one starts and the total is 2.
    sound().playEffect("no such sound");
    EXPECT_EQ(audioCalls("playEffect", "sound/btn.mp3"), 2);
    EXPECT_EQ(warningsContaining("\"no such sound\""), 1) << "logged once per name";
}

TEST_F(SoundControlTest, ACatalogueOfFewerThanTwoEntriesPlaysNothingForUnknownNames) {
    // With one entry there is no second one to stand in, so the lookup returns null and the play
    // calls do nothing. A name that is in the catalogue is still found.
    writeFile("sound/sound.json",
              R"({"soundUrl": [{"open": true, "name": "bgm", "path": "sound/bgm.mp3"}]})");
    EXPECT_EQ(sound().useNameFindPath("btn", 0), nullptr);
    sound().playEffect("btn");
    sound().playBackgroundMusic("menu2", true);
    EXPECT_EQ(audioCalls("playEffect"), 0);
    EXPECT_EQ(audioCalls("playMusic"), 0);
    EXPECT_EQ(warningsContaining("the catalogue has 1 entries"), 1);
    ASSERT_NE(sound().useNameFindPath("bgm", 0), nullptr);
}

TEST_F(SoundControlTest, AMissingCatalogueLeavesNothingToPlay) {
    useSearchPaths({tempDir_});
    EXPECT_TRUE(sound().getCatalogue().empty());
    sound().playEffect("btn");
    sound().SetIsSoundOn(true);
    EXPECT_EQ(audioCalls("playEffect"), 0);
    EXPECT_EQ(audioCalls("playMusic"), 0);
}

TEST_F(SoundControlTest, LookupStampsTheRequestTime) {
    SOUNDPARAM* entry = sound().useNameFindPath("buy", 0);
    ASSERT_NE(entry, nullptr);
    // A time of 0 leaves the stamp at its start value of 1.
    EXPECT_EQ(entry->lastRequestMs, 1);
    // The earlier pointer shows the new stamp, so the lookup returns the catalogue's own entry and
    // not a copy.
    sound().useNameFindPath("buy", 4321);
    EXPECT_EQ(entry->lastRequestMs, 4321);
}

TEST_F(SoundControlTest, ResumingEffectsFollowsTheEffectsSwitch) {
    sound().resumeAllEffects();
    sound().resumeEffect(3);
    sound().SetIsMusicOn(false);
    sound().resumeAllEffects();
    sound().resumeEffect(3);
    // The first pair of calls went through; the pair after the switch added nothing.
    EXPECT_EQ(audioCalls("resumeAllEffects"), 1);
    EXPECT_EQ(audioCalls("resumeEffect 3"), 1);
}

} // namespace
