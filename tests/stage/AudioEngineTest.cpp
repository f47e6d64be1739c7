/*
 * These tests drive the process-wide audio engine against a NullBackend whose audio device records
 * calls as text, then compare that list with what the engine should have forwarded. Names are
 * resolved through FileUtils, so each test gets a temporary folder with two dummy sound files as
 * its sole search path. A log sink collects the engine's warnings for counting. Volumes and
 * already reported names live in the engine singleton and outlast a test, which is why teardown
 * resets the volumes and one test uses names of its own.
 */
#include "stage/AudioEngine.h"

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/backend/null/NullBackend.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSearchPaths_ = stage::FileUtils::getInstance().getSearchPaths();
        // mkdtemp overwrites the trailing X characters in place, so it needs this writable string;
        // afterwards pattern holds the name of the folder that was really created.
        std::string pattern = (fs::temp_directory_path() / "quellmoor-audio-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "sound");
        std::ofstream(root_ / "sound" / "btn.mp3") << "not really sound";
        std::ofstream(root_ / "sound" / "bgm.mp3") << "not really sound";
        stage::FileUtils::getInstance().setSearchPaths({root_.string()});
        stage::Director::getInstance().setBackend(std::make_unique<stage::NullBackend>());
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed;
        // TearDown does that first.
        stage::setLogSink([this](stage::LogLevel, const std::string& tag, const std::string& message) {
            warnings_.push_back("[" + tag + "] " + message);
        });
    }

    void TearDown() override {
        stage::setLogSink({});
        // The test that drops the backend can leave early on a failed assertion, before it
        // installs a new one. The volume resets below then still have a device to talk to.
        if (!stage::Director::getInstance().hasBackend()) {
            stage::Director::getInstance().setBackend(std::make_unique<stage::NullBackend>());
        }
        audio().setBackgroundMusicVolume(1.0f);
        audio().setEffectsVolume(1.0f);
        stage::Director::getInstance().reset();
        stage::FileUtils::getInstance().setSearchPaths(savedSearchPaths_);
        fs::remove_all(root_);
    }

    static stage::AudioEngine& audio() { return stage::AudioEngine::getInstance(); }
    // The cast is unchecked and holds only while a NullBackend is installed. The device is looked
    // up on each call because a test may replace the backend halfway.
    static stage::NullAudio& device() {
        return static_cast<stage::NullBackend&>(stage::Director::getInstance().getBackend()).nullAudio();
    }
    std::string full(const std::string& name) const { return root_.string() + "/" + name; }

    fs::path root_;
    Calls warnings_;

private:
    std::vector<std::string> savedSearchPaths_;
};

TEST_F(AudioEngineTest, MusicGoesToTheDeviceUnderItsFullPath) {
    audio().playBackgroundMusic("sound/bgm.mp3", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().resumeBackgroundMusic();
    audio().rewindBackgroundMusic();
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic("sound/bgm.mp3", false);

    // The isBackgroundMusicPlaying queries leave no entry in the list. A looping start is told
    // from a plain one by the " loop" suffix, so the second play ends with the path.
    EXPECT_EQ(device().calls(),
              (Calls{"playMusic " + full("sound/bgm.mp3") + " loop", "pauseMusic", "resumeMusic",
                     "rewindMusic", "stopMusic", "playMusic " + full("sound/bgm.mp3")}));
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(AudioEngineTest, EffectsGoToTheDeviceUnderTheirFullPath) {
    audio().preloadEffect("sound/btn.mp3");
    unsigned first = audio().playEffect("sound/btn.mp3");
    unsigned second = audio().playEffect("sound/btn.mp3", true);
    // Zero is the id playEffect returns when nothing was started. Two plays of the same file need
    // different ids, or stopping the second would also hit the first.
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    audio().pauseEffect(first);
    audio().resumeEffect(first);
    audio().stopEffect(second);
    audio().pauseAllEffects();
    audio().resumeAllEffects();
    audio().stopAllEffects();

    const std::string path = full("sound/btn.mp3");
    EXPECT_EQ(device().calls(),
              (Calls{"preloadEffect " + path, "playEffect " + path, "playEffect " + path + " loop",
                     "pauseEffect " + std::to_string(first), "resumeEffect " + std::to_string(first),
                     "stopEffect " + std::to_string(second), "pauseAllEffects", "resumeAllEffects",
                     "stopAllEffects"}));
}

TEST_F(AudioEngineTest, NameThatDoesNotResolvePlaysNothingAndIsReportedOnce) {
    // The engine remembers reported names for the whole process, so these are used by this test only.
    const std::string effect = "sound/unresolved-effect.mp3";
    const std::string music = "sound/unresolved-music.mp3";
    // Three uses of the missing effect, across play, looping play and preload, add up to one
    // warning. The missing music adds the second and last one.
    EXPECT_EQ(audio().playEffect(effect), 0u);
    EXPECT_EQ(audio().playEffect(effect, true), 0u);
    audio().preloadEffect(effect);
    audio().playBackgroundMusic("sound/bgm.mp3", true);
    audio().playBackgroundMusic(music, true);

    EXPECT_EQ(device().calls(), (Calls{"playMusic " + full("sound/bgm.mp3") + " loop"}));
    EXPECT_TRUE(audio().isBackgroundMusicPlaying()); // a bad name does not stop what plays
    ASSERT_EQ(warnings_.size(), 2u);
    // rfind with position 0 can match only at the start of the text, so a result of 0 means the
    // line begins with this prefix.
    EXPECT_EQ(warnings_[0].rfind("[audio] " + effect + ":", 0), 0u) << warnings_[0];
    EXPECT_EQ(warnings_[1].rfind("[audio] " + music + ":", 0), 0u) << warnings_[1];
}

TEST_F(AudioEngineTest, VolumesAreClampedToTheUnitRange) {
    // Infinities are clamped like other out-of-range values: plus infinity gives 1 and minus
    // infinity gives 0. Only NaN is refused, as the next test shows.
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float asked;
        float stored;
    } cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {inf, 1.0f}, {-inf, 0.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        audio().setBackgroundMusicVolume(c.asked);
        audio().setEffectsVolume(c.asked);
        // Exact comparison works here because clamping yields either the value asked for or a
        // bound, and 0, 0.25 and 1 are all exact in a float. The engine's stored value and the
        // device's value must agree.
        EXPECT_EQ(audio().getBackgroundMusicVolume(), c.stored);
        EXPECT_EQ(audio().getEffectsVolume(), c.stored);
        EXPECT_EQ(device().musicVolume(), c.stored);
        EXPECT_EQ(device().effectsVolume(), c.stored);
    }
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(AudioEngineTest, NaNVolumeKeepsThePreviousOne) {
    audio().setBackgroundMusicVolume(0.5f);
    audio().setEffectsVolume(0.75f);
    // Drops whatever the two valid settings recorded, so an empty list below proves that the NaN
    // values never reached the device.
    device().clearCalls();
    // NaN compares false with both bounds, so a range comparison can't sort it. Each setter keeps
    // its old volume and logs one warning of its own.
    audio().setBackgroundMusicVolume(std::nanf(""));
    audio().setEffectsVolume(std::nanf(""));
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.5f);
    EXPECT_EQ(audio().getEffectsVolume(), 0.75f);
    EXPECT_TRUE(device().calls().empty());
    EXPECT_EQ(warnings_.size(), 2u);
}

TEST_F(AudioEngineTest, WithoutABackendEveryCallIsSafeAndOneLineSaysSo) {
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()); // a backend is seen: a later loss is reported again
    stage::Director::getInstance().reset();
    ASSERT_FALSE(stage::Director::getInstance().hasBackend());

    // This must stay the first call after the reset: the single warning names the method that
    // first noticed the loss, and the check further down expects playBackgroundMusic.
    audio().playBackgroundMusic("sound/bgm.mp3", true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().rewindBackgroundMusic();
    audio().stopBackgroundMusic();
    EXPECT_EQ(audio().playEffect("sound/btn.mp3"), 0u);
    audio().preloadEffect("sound/btn.mp3");
    audio().stopEffect(1);
    audio().pauseEffect(1);
    audio().resumeEffect(1);
    audio().pauseAllEffects();
    audio().resumeAllEffects();
    audio().stopAllEffects();
    audio().setBackgroundMusicVolume(0.5f);
    // The setters store and clamp without a device, so 2.0 reads back as 1.0 even though nothing
    // could be forwarded.
    audio().setEffectsVolume(2.0f);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.5f);
    EXPECT_EQ(audio().getEffectsVolume(), 1.0f);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_EQ(warnings_[0].rfind("[audio] playBackgroundMusic: no backend", 0), 0u) << warnings_[0];

    // The loss isn't permanent: the engine looks for the backend again and hands out a non-zero id
    // once one is installed.
    stage::Director::getInstance().setBackend(std::make_unique<stage::NullBackend>());
    EXPECT_NE(audio().playEffect("sound/btn.mp3"), 0u);
}

} // namespace
