#pragma once
// Background music and sound effects by file name. Names are resolved through FileUtils; a name that
// does not resolve plays nothing (one log line per name). Sound goes to the director's backend; with
// no backend installed every call logs once and does nothing.

#include <set>
#include <string>

namespace stage {

class AudioDevice;

/// The process-wide sound player.
class AudioEngine {
public:
    static AudioEngine& getInstance();

    /// Starts file as the music (replacing what plays); nothing changes when file does not resolve.
    void playBackgroundMusic(const std::string& file, bool loop);
    /// Stops the music.
    void stopBackgroundMusic();
    /// Pauses the music where it is.
    void pauseBackgroundMusic();
    /// Continues paused music.
    void resumeBackgroundMusic();
    /// Restarts the music from its beginning.
    void rewindBackgroundMusic();
    /// True while music plays (not paused, not stopped).
    [[nodiscard]] bool isBackgroundMusicPlaying();
    /// 0..1.
    float getBackgroundMusicVolume() const { return musicVolume_; }
    /// Sets the music volume, clamped to 0..1 (a NaN is ignored), and tells the device.
    void setBackgroundMusicVolume(float volume);

    /// Starts an effect; returns its id (0 when nothing plays).
    unsigned playEffect(const std::string& file, bool loop = false);
    /// Stops the effect with id.
    void stopEffect(unsigned id);
    /// Pauses the effect with id.
    void pauseEffect(unsigned id);
    /// Continues the paused effect with id.
    void resumeEffect(unsigned id);
    /// Pauses every effect.
    void pauseAllEffects();
    /// Continues every paused effect.
    void resumeAllEffects();
    /// Stops every effect.
    void stopAllEffects();
    /// Loads file ahead of its first play; nothing happens when it does not resolve.
    void preloadEffect(const std::string& file);
    /// 0..1.
    float getEffectsVolume() const { return effectsVolume_; }
    /// Sets the effects volume, clamped to 0..1 (a NaN is ignored), and tells the device.
    void setEffectsVolume(float volume);

private:
    AudioEngine() = default;
    // The backend's device; null (logged once until a backend appears) when none is installed.
    AudioDevice* device(const char* call);
    // The full path of file; empty (logged the first time for each name) when it does not resolve.
    std::string resolve(const std::string& file);

    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::set<std::string> reportedMissing_;
    bool reportedNoBackend_ = false;
};

} // namespace stage
