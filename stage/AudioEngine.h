#pragma once
// Background music and sound effects by file name. Names are resolved through FileUtils; a name that
// does not resolve plays nothing (one log line per name). Sound goes to the director's backend.

#include <string>

namespace stage {

/// The process-wide sound player.
class AudioEngine {
public:
    static AudioEngine& getInstance();

    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    [[nodiscard]] bool isBackgroundMusicPlaying();
    /// 0..1.
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);

    /// Starts an effect; returns its id (0 when nothing plays).
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& file);
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

private:
    AudioEngine() = default;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

} // namespace stage
