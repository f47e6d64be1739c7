/*
 * Plays music and effects through SDL_mixer, and turns requests into remembered state while the
 * device is still being opened on another thread. That thread shares only the failure text and the
 * done flag with the owner. Once it is joined, takeUpOpening() replays the remembered volume,
 * preloads and music through the ordinary paths. Each effect gets an id stored against its mixer
 * channel, and later calls on that id look the channel up again. Without a device, requests fall
 * through and play nothing.
 */
#include "stage/backend/sdl/SdlAudio.h"

#include "stage/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace stage {

namespace {

constexpr int kEffectChannels = 32;

// Out-of-range volumes are clamped before scaling to the mixer's 0 to 128: 0.3 gives 38.4, rounded
// to 38, and 1.5 gives 128.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

SdlAudio::SdlAudio(const std::string& driver, Opening opening) : effectsVolume_(MIX_MAX_VOLUME) {
    if (driver.empty()) {
        // Hints are process-wide, so a driver named for an earlier SdlAudio would otherwise still
        // be chosen here.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    } else {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    }
    if (opening == Opening::InBackground) {
        opener_ = std::thread([this] {
            openerFailure_ = openDevice();
            SDL_TLSCleanup(); // SDL keeps its error text per thread, and this thread is not SDL's
            // The release store comes last: whoever reads true with acquire also sees the finished
            // failure text.
            openerDone_.store(true, std::memory_order_release);
        });
        return;
    }
    if (std::string failure = openDevice(); !failure.empty()) {
        STAGE_LOG_WARN("audio", "no sound device (%s): the game runs silent", failure.c_str());
        return;
    }
    becomeAvailable();
}

// Runs on either thread, so it touches no member and hands its result back as text. A failure
// undoes the steps that had succeeded, leaving nothing for the destructor to close.
std::string SdlAudio::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        const std::string reason = SDL_GetError();
        return reason.empty() ? "SDL's audio did not start" : reason;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG); // decoders that are missing show up when a file fails to load
    // 1024 sample frames at 44100 Hz make a buffer of about 23 ms.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the shutdown calls, which could replace the error text.
        const std::string reason = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return reason.empty() ? "the mixer did not open" : reason;
    }
    return {};
}

void SdlAudio::becomeAvailable() {
    available_ = true;
    Mix_AllocateChannels(kEffectChannels);
    effectOnChannel_.assign(kEffectChannels, 0);
}

void SdlAudio::settle() {
    if (isOpening() && openerDone_.load(std::memory_order_acquire)) {
        takeUpOpening();
    }
}

bool SdlAudio::waitUntilOpened() {
    if (isOpening()) {
        takeUpOpening();
    }
    return available_;
}

void SdlAudio::takeUpOpening() {
    // Joining comes first: it makes isOpening() false, so the calls below reach the mixer instead
    // of being remembered again.
    opener_.join();
    const Music music = pendingMusic_;
    pendingMusic_ = Music::Stopped;
    std::vector<std::string> preloads;
    preloads.swap(pendingPreloads_);
    if (!openerFailure_.empty()) {
        STAGE_LOG_WARN("audio", "no sound device (%s): the game runs silent", openerFailure_.c_str());
        return;
    }
    becomeAvailable();
    // 0 is a real request for silence; only -1 means that no volume was asked for.
    if (pendingMusicVolume_ >= 0) {
        Mix_VolumeMusic(pendingMusicVolume_);
    }
    for (const std::string& path : preloads) {
        effectFor(path);
    }
    if (musicPath_.empty()) {
        return;
    }
    if (music == Music::Stopped) {
        loadMusic(musicPath_); // for a rewind to start
        return;
    }
    playMusic(musicPath_, musicLoops_);
    if (music == Music::Paused) {
        Mix_PauseMusic();
    }
}

SdlAudio::~SdlAudio() {
    // A std::thread destroyed while joinable ends the program, so even an unwanted opening is
    // waited for.
    if (isOpening()) {
        opener_.join();
        if (openerFailure_.empty()) {
            becomeAvailable(); // to be closed below
        }
    }
    if (!available_) {
        return;
    }
    // Playback stops before the chunks and music are freed, and they are freed before the mixer
    // that loaded them closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : effects_) {
        if (entry.second) {
            Mix_FreeChunk(entry.second);
        }
    }
    if (music_) {
        Mix_FreeMusic(music_);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::warnOnce(const std::string& path, const char* what) {
    // A missing sound is played again and again (every button press); one line per file is enough.
    if (warned_.insert(path).second) {
        STAGE_LOG_WARN("audio", "%s: %s (%s); it plays nothing", path.c_str(), what, Mix_GetError());
    }
}

bool SdlAudio::loadMusic(const std::string& path) {
    Mix_HaltMusic();
    if (music_) {
        Mix_FreeMusic(music_);
    }
    // Kept even when loading fails: music_ is then null, which makes playMusic() try the same path
    // again.
    musicPath_ = path;
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        warnOnce(path, "music not loaded");
        return false;
    }
    return true;
}

void SdlAudio::playMusic(const std::string& path, bool loop) {
    if (isOpening()) {
        musicPath_ = path;
        musicLoops_ = loop;
        pendingMusic_ = Music::Playing;
        return;
    }
    if (!available_) {
        return;
    }
    // Music that is already loaded is not read again; it just starts over.
    if ((path != musicPath_ || !music_) && !loadMusic(path)) {
        return;
    }
    musicLoops_ = loop;
    Mix_PlayMusic(music_, loop ? -1 : 0);
}

void SdlAudio::stopMusic() {
    if (isOpening()) {
        pendingMusic_ = Music::Stopped;
    } else if (available_) {
        // The music stays loaded, so rewindMusic() can start it again.
        Mix_HaltMusic();
    }
}

void SdlAudio::pauseMusic() {
    if (isOpening()) {
        // Only playing music can become paused; a stopped request stays stopped.
        pendingMusic_ = pendingMusic_ == Music::Playing ? Music::Paused : pendingMusic_;
    } else if (available_) {
        Mix_PauseMusic();
    }
}

void SdlAudio::resumeMusic() {
    if (isOpening()) {
        pendingMusic_ = pendingMusic_ == Music::Paused ? Music::Playing : pendingMusic_;
    } else if (available_) {
        Mix_ResumeMusic();
    }
}

void SdlAudio::rewindMusic() {
    if (isOpening()) {
        pendingMusic_ = musicPath_.empty() ? Music::Stopped : Music::Playing;
    } else if (available_ && music_) {
        Mix_HaltMusic();
        Mix_PlayMusic(music_, musicLoops_ ? -1 : 0);
    }
}

bool SdlAudio::isMusicPlaying() const {
    if (isOpening()) {
        return pendingMusic_ == Music::Playing; // as it will once the device is open
    }
    // The mixer counts paused music as playing, hence the second question.
    return available_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudio::setMusicVolume(float volume) {
    if (isOpening()) {
        pendingMusicVolume_ = mixerVolume(volume);
    } else if (available_) {
        Mix_VolumeMusic(mixerVolume(volume));
    }
}

Mix_Chunk* SdlAudio::effectFor(const std::string& path) {
    auto it = effects_.find(path);
    if (it != effects_.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        warnOnce(path, "effect not loaded");
    }
    // A failed load is cached as null too, so the file is not tried again on each play.
    effects_.emplace(path, chunk);
    return chunk;
}

int SdlAudio::channelOf(unsigned id) const {
    // Channels that have played nothing hold 0, so id 0 would match one of them.
    if (id == 0) {
        return -1;
    }
    for (int channel = 0; channel < static_cast<int>(effectOnChannel_.size()); ++channel) {
        if (effectOnChannel_[static_cast<std::size_t>(channel)] == id) {
            // An id stays in its slot after the effect ends, so the mixer decides whether it still
            // counts.
            return Mix_Playing(channel) ? channel : -1;
        }
    }
    return -1;
}

unsigned SdlAudio::playEffect(const std::string& path, bool loop) {
    if (!available_) {
        return 0;
    }
    Mix_Chunk* chunk = effectFor(path);
    if (!chunk) {
        return 0;
    }
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // With all 32 channels busy the mixer returns -1, and the new effect is dropped rather than
    // cutting off another.
    if (channel < 0 || channel >= static_cast<int>(effectOnChannel_.size())) {
        STAGE_LOG_DEBUG("audio", "%s: every effect channel is busy", path.c_str());
        return 0;
    }
    Mix_Volume(channel, effectsVolume_);
    // The unsigned counter wraps to 0 after its largest value, and 1 follows instead.
    if (++lastEffectId_ == 0) {
        lastEffectId_ = 1; // 0 means "nothing plays"
    }
    effectOnChannel_[static_cast<std::size_t>(channel)] = lastEffectId_;
    return lastEffectId_;
}

void SdlAudio::stopEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

void SdlAudio::pauseEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) {
        Mix_Pause(channel);
    }
}

void SdlAudio::resumeEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) {
        Mix_Resume(channel);
    }
}

void SdlAudio::pauseAllEffects() {
    if (available_) {
        Mix_Pause(-1);
    }
}

void SdlAudio::resumeAllEffects() {
    if (available_) {
        Mix_Resume(-1);
    }
}

void SdlAudio::stopAllEffects() {
    if (available_) {
        Mix_HaltChannel(-1);
    }
}

void SdlAudio::preloadEffect(const std::string& path) {
    if (isOpening()) {
        pendingPreloads_.push_back(path);
    } else if (available_) {
        effectFor(path);
    }
}

void SdlAudio::setEffectsVolume(float volume) {
    // Stored even without a device, because playEffect() applies it to the channel at each start.
    effectsVolume_ = mixerVolume(volume);
    if (available_) {
        Mix_Volume(-1, effectsVolume_);
    }
}

} // namespace stage
