#pragma once
// The sound half of a backend: one music channel and any number of effect channels.
// Paths are full paths of sound files; the audio engine resolves them first.

#include <string>

namespace stage {

/// Plays sound files. Every call is safe when the file is missing (it logs and plays nothing).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void rewindMusic() = 0;
    [[nodiscard]] virtual bool isMusicPlaying() const = 0;
    /// 0..1.
    virtual void setMusicVolume(float volume) = 0;

    /// Starts an effect; returns its id (0 when nothing plays).
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    /// Loads an effect ahead of its first play.
    virtual void preloadEffect(const std::string& path) = 0;
    /// 0..1.
    virtual void setEffectsVolume(float volume) = 0;
};

} // namespace stage
