#pragma once
// Sound through SDL2_mixer: one music stream and a pool of effect channels. Effects are decoded once
// and kept (preloading fills the same cache). Without a sound device the game still runs: the
// failure is logged once and every call plays nothing.

#include "stage/AudioDevice.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace stage {

/// The sound half of the SDL backend.
class SdlAudio final : public AudioDevice {
public:
    /// Opens the sound device through SDL's audio driver named driver ("dummy" plays into nothing;
    /// empty lets SDL choose, and SDL_AUDIODRIVER still wins over the name given).
    explicit SdlAudio(const std::string& driver);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Whether a sound device is open.
    bool isAvailable() const { return available_; }
    /// Whether effect id is still playing (paused counts as playing).
    bool isEffectPlaying(unsigned id) const { return channelOf(id) >= 0; }

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    /// Starts the current music again from its beginning.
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
    Mix_Chunk* effectFor(const std::string& path);
    /// The channel playing effect id, or -1 when it has finished or its channel was reused.
    int channelOf(unsigned id) const;
    void warnOnce(const std::string& path, const char* what);

    bool available_ = false;
    std::unordered_map<std::string, Mix_Chunk*> effects_; // null: the file could not be decoded
    std::vector<unsigned> effectOnChannel_;
    unsigned lastEffectId_ = 0;
    int effectsVolume_;
    _Mix_Music* music_ = nullptr;
    std::string musicPath_;
    bool musicLoops_ = false;
    std::unordered_set<std::string> warned_;
};

} // namespace stage
