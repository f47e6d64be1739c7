#pragma once
// Sound through SDL2_mixer: one music stream and a pool of effect channels. Effects are decoded once
// and kept (preloading fills the same cache). Without a sound device the game still runs: the
// failure is logged once and every call plays nothing.
//
// Opening a sound device can take a tenth of a second (SDL waits on a driver's thread where there
// is no sound card), so a window opens it on a thread of its own: until the owner's next settle()
// after the device is open, the music asked for, its volume and the preloads are remembered and
// then applied, so the music starts as soon as there is a device; effects asked for meanwhile play
// nothing.

#include "stage/AudioDevice.h"

#include <atomic>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace stage {

/// The sound half of the SDL backend.
class SdlAudio final : public AudioDevice {
public:
    /// When the sound device is opened.
    enum class Opening {
        Now,         ///< in the constructor
        InBackground ///< on a thread of its own; settle() takes it up
    };

    /// Opens the sound device through SDL's audio driver named driver ("dummy" plays into nothing;
    /// empty lets SDL choose, and SDL_AUDIODRIVER still wins over the name given).
    explicit SdlAudio(const std::string& driver, Opening opening = Opening::Now);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Whether a sound device is open (false while it is still being opened).
    bool isAvailable() const { return available_; }
    /// Whether a background opening has not been taken up yet.
    bool isOpening() const { return opener_.joinable(); }
    /// Takes up a background opening that has finished: logs a failure, or applies the music,
    /// volumes and preloads asked for meanwhile. Cheap when there is nothing to do: call it every
    /// frame.
    void settle();
    /// Waits for a background opening and takes it up; whether a sound device is open.
    bool waitUntilOpened();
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
    /// What the music does once the device opens.
    enum class Music { Stopped, Playing, Paused };

    /// The device and the mixer opened, or the reason they are not (empty when they are).
    static std::string openDevice();
    void becomeAvailable();
    void takeUpOpening();
    bool loadMusic(const std::string& path);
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
    // A background opening: the thread, its outcome, and what was asked for meanwhile.
    std::thread opener_;
    std::atomic<bool> openerDone_{false};
    std::string openerFailure_; // written by the opener before openerDone_
    Music pendingMusic_ = Music::Stopped;
    int pendingMusicVolume_ = -1; // none asked for
    std::vector<std::string> pendingPreloads_;
};

} // namespace stage
