/*
 * Drives SdlAudio without real sound, on SDL's dummy driver or on a driver name that does not
 * exist. The fixture gives each test a folder with a generated tone and gathers the logged
 * warnings, so a test can check both what plays and how often trouble is reported. The later tests
 * open the device in the background, where requests for music are remembered until the opening is
 * taken up by waitUntilOpened or settle.
 */
#include "stage/backend/sdl/SdlAudio.h"

#include "stage/Log.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV of a 440 Hz tone.
void writeTone(const fs::path& path, double seconds) {
    const std::uint32_t rate = 22050;
    // Two seconds give 44100 samples, which at two bytes each make 88200 bytes of sound.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    // WAV numbers are little-endian. Writing them byte by byte, lowest first, gives the same file
    // on any machine.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the other 36 header bytes plus the data,
    // 88236 for a two second tone.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Bytes per second, then bytes per sample and bits per sample. All three must agree with mono
    // 16-bit sound.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // The value goes through a signed type first, since converting a negative floating-point
        // number straight to an unsigned one is undefined. At 8000 the tone stays far below the
        // 16-bit limit of 32767.
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
    }
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        folder_ = fs::temp_directory_path() /
                  ("stage-audio-" + std::to_string(::getpid()) + "-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder_);
        tone_ = (folder_ / "tone.wav").string();
        writeTone(tone_, 2.0);
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed. Messages below Warning are ignored and do not disturb the counts.
        stage::setLogSink([this](stage::LogLevel level, const std::string&, const std::string& message) {
            if (level >= stage::LogLevel::Warning) {
                warnings_.push_back(message);
            }
        });
    }
    void TearDown() override {
        stage::setLogSink({});
        fs::remove_all(folder_);
    }

    fs::path folder_;
    std::string tone_;
    // Warnings in the order they were logged; several tests rely on the exact count.
    std::vector<std::string> warnings_;
};

TEST_F(SdlAudioTest, EffectsPlayOnChannelsOfTheirOwn) {
    stage::SdlAudio audio("dummy");
    ASSERT_TRUE(audio.isAvailable());
    audio.preloadEffect(tone_);
    unsigned first = audio.playEffect(tone_, true);
    unsigned second = audio.playEffect(tone_, false);
    // An id of 0 means that nothing was started. The checks that follow count on the effects still
    // sounding, which the two second tone leaves ample time for.
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(audio.isEffectPlaying(first));

    audio.pauseEffect(first);
    EXPECT_TRUE(audio.isEffectPlaying(first)); // paused, not finished
    audio.resumeEffect(first);
    audio.stopEffect(first);
    EXPECT_FALSE(audio.isEffectPlaying(first));
    EXPECT_TRUE(audio.isEffectPlaying(second));
    audio.stopEffect(first); // stopping twice, or an id never given, is harmless
    audio.stopEffect(12345);

    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(second));
    // Stopping an effect twice or by an unknown id must not even log a warning.
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(SdlAudioTest, MusicPausesResumesRewindsAndStops) {
    stage::SdlAudio audio("dummy");
    ASSERT_TRUE(audio.isAvailable());
    audio.setMusicVolume(0.5f);
    audio.playMusic(tone_, true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    // Unlike a paused effect, paused music does not count as playing.
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.rewindMusic(); // starts the stopped music again from the top
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.playMusic(tone_, false); // the same music again: reused, not reloaded
    EXPECT_TRUE(audio.isMusicPlaying());
}

TEST_F(SdlAudioTest, AMissingFilePlaysNothingAndIsReportedOnce) {
    stage::SdlAudio audio("dummy");
    std::string missing = (folder_ / "missing.mp3").string();
    EXPECT_EQ(audio.playEffect(missing, false), 0u);
    EXPECT_EQ(audio.playEffect(missing, false), 0u);
    audio.preloadEffect(missing);
    // Two attempts to play and one to preload give a single warning, so a file that failed is
    // remembered.
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(missing), std::string::npos);

    std::string damaged = (folder_ / "damaged.wav").string();
    // The file exists but has no valid header after its first letters, so it fails in decoding and
    // not in finding. It gets a warning of its own, as reports are kept apart by file.
    std::ofstream(damaged) << "RIFF but not really";
    audio.playMusic(damaged, true);
    EXPECT_FALSE(audio.isMusicPlaying());
    ASSERT_EQ(warnings_.size(), 2u);
    EXPECT_NE(warnings_[1].find(damaged), std::string::npos);
}

TEST_F(SdlAudioTest, WithoutASoundDeviceEverythingIsSilent) {
    stage::SdlAudio audio("no-such-driver");
    EXPECT_FALSE(audio.isAvailable());
    // The failed opening is reported by the constructor. The calls below must add nothing to it,
    // which the last check of the count confirms.
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_EQ(audio.playEffect(tone_, false), 0u);
    audio.playMusic(tone_, true);
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.setEffectsVolume(0.3f);
    audio.rewindMusic();
    EXPECT_EQ(warnings_.size(), 1u);
}

// What is asked for while the device opens in the background happens once it is open.
TEST_F(SdlAudioTest, MusicAskedForWhileTheDeviceOpensStartsOnceItIsOpen) {
    using Opening = stage::SdlAudio::Opening;
    struct Case {
        const char* name;
        std::vector<const char*> calls; // before the opening is taken up
        bool playing;                   // while opening, and once open
        // A rewind restarts whatever music was last asked for, even after a pause or a stop. It is
        // false only where no music was ever played.
        bool playingAfterRewind;
    };
    const std::vector<Case> cases = {
        {"played", {"play"}, true, true},
        {"played then paused", {"play", "pause"}, false, true},
        {"paused then resumed", {"play", "pause", "resume"}, true, true},
        {"played then stopped", {"play", "stop"}, false, true},
        {"stopped then rewound", {"play", "stop", "rewind"}, true, true},
        {"nothing asked", {"pause", "resume", "rewind"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage::SdlAudio audio("dummy", Opening::InBackground);
        // Still false here however quickly the opener finishes, because its result is not taken up
        // until later.
        EXPECT_FALSE(audio.isAvailable());
        audio.setMusicVolume(0.25f);
        audio.preloadEffect(tone_);
        EXPECT_EQ(audio.playEffect(tone_, false), 0u); // too early: nothing plays
        // Copied into a string so that the comparisons below look at the text and not at pointers.
        for (const std::string call : c.calls) {
            if (call == "play") {
                audio.playMusic(tone_, true);
            } else if (call == "pause") {
                audio.pauseMusic();
            } else if (call == "resume") {
                audio.resumeMusic();
            } else if (call == "stop") {
                audio.stopMusic();
            } else {
                audio.rewindMusic();
            }
        }
        // No device is open yet, so the answer comes from what was asked for. The same answer must
        // hold after the opening.
        EXPECT_EQ(audio.isMusicPlaying(), c.playing);
        ASSERT_TRUE(audio.waitUntilOpened());
        EXPECT_FALSE(audio.isOpening());
        EXPECT_EQ(audio.isMusicPlaying(), c.playing);
        audio.rewindMusic();
        EXPECT_EQ(audio.isMusicPlaying(), c.playingAfterRewind);
        // The same file was turned away while the device was opening; that must not be remembered
        // as a failure.
        EXPECT_NE(audio.playEffect(tone_, false), 0u);
    }
    // The list is shared by all the cases, so a warning in any of them fails here.
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(SdlAudioTest, ABackgroundOpeningThatFailsIsReportedOnceAndStaysSilent) {
    stage::SdlAudio audio("no-such-driver", stage::SdlAudio::Opening::InBackground);
    audio.playMusic(tone_, true);
    // The loop ends once settle has taken up the failed opening; the music asked for before it
    // must then be dropped.
    while (audio.isOpening()) {
        audio.settle(); // as the frames do
    }
    EXPECT_FALSE(audio.isAvailable());
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.playEffect(tone_, false), 0u);
    // Asking again after the failure returns false and adds no second warning.
    EXPECT_FALSE(audio.waitUntilOpened());
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("no sound device"), std::string::npos);
}

TEST_F(SdlAudioTest, ADeviceStillOpeningIsClosedCleanly) {
    // Made and dropped at once: the opener is waited for and what it opened is closed again.
    { stage::SdlAudio audio("dummy", stage::SdlAudio::Opening::InBackground); }
    // A second opening straight afterwards shows that the first left the audio system usable.
    stage::SdlAudio again("dummy");
    EXPECT_TRUE(again.isAvailable());
}

} // namespace
