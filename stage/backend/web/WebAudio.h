#pragma once
// Sound through the browser's Web Audio: each sound file is read from the page's file system,
// decoded once and kept; music and every effect are buffer sources on their own gain. Browsers
// start the audio context only after the player's first gesture, so sounds asked for before it
// wait silently until then. Decoding is asynchronous: an effect stopped or paused before its
// sound is decoded never starts, or starts when resumed.

#include "stage/AudioDevice.h"

#include <string>

namespace stage {

/// The sound half of the web backend.
class WebAudio final : public AudioDevice {
public:
    WebAudio();

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;

private:
    // True when path names a readable file; otherwise logs it once per call.
    static bool readable(const std::string& path);

    unsigned nextEffectId_ = 0;
};

} // namespace stage
