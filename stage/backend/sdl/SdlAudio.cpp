/*
 * Plays one piece of music and a pool of short effects through SDL2_mixer. The constructor decides
 * once whether there is a device, and available_ then gates the mixer calls. An effect goes from
 * its path through the chunk cache to a free channel, and the id handed back is noted against that
 * channel. Later calls look the id up again, so an old id cannot touch a newer sound.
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

// Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 becomes 64. The clamp matters below 0 as well: the
// mixer takes a negative volume as a query and changes nothing.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

SdlAudio::SdlAudio(const std::string& driver) : effectsVolume_(MIX_MAX_VOLUME) {
    if (driver.empty()) {
        // A hint outlives the object that set it, so a driver named by an earlier instance is
        // cleared here.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    } else {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        STAGE_LOG_WARN("audio", "no sound device (%s): the game runs silent", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG); // decoders that are missing show up when a file fails to load
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        STAGE_LOG_WARN("audio", "no sound device (%s): the game runs silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    available_ = true;
    Mix_AllocateChannels(kEffectChannels);
    effectOnChannel_.assign(kEffectChannels, 0);
}

SdlAudio::~SdlAudio() {
    if (!available_) {
        return;
    }
    // Playback stops before the sounds are freed, and they are freed while the mixer is still
    // open.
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

void SdlAudio::playMusic(const std::string& path, bool loop) {
    if (!available_) {
        return;
    }
    // The same path restarts the music already loaded. A null music_ means the last load failed,
    // so the file is tried again on each call.
    if (path != musicPath_ || !music_) {
        Mix_HaltMusic();
        if (music_) {
            Mix_FreeMusic(music_);
        }
        musicPath_ = path;
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            warnOnce(path, "music not loaded");
            return;
        }
    }
    musicLoops_ = loop;
    Mix_PlayMusic(music_, loop ? -1 : 0);
}

// The music stays loaded, so rewindMusic() can start it again without reading the file.
void SdlAudio::stopMusic() {
    if (available_) {
        Mix_HaltMusic();
    }
}

void SdlAudio::pauseMusic() {
    if (available_) {
        Mix_PauseMusic();
    }
}

void SdlAudio::resumeMusic() {
    if (available_) {
        Mix_ResumeMusic();
    }
}

void SdlAudio::rewindMusic() {
    if (available_ && music_) {
        Mix_HaltMusic();
        Mix_PlayMusic(music_, musicLoops_ ? -1 : 0);
    }
}

// The mixer counts paused music as playing, hence the second test.
bool SdlAudio::isMusicPlaying() const {
    return available_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudio::setMusicVolume(float volume) {
    if (available_) {
        Mix_VolumeMusic(mixerVolume(volume));
    }
}

// The cache owns the chunks until the destructor. A failed load is stored as null, so the file is
// not read again.
Mix_Chunk* SdlAudio::effectFor(const std::string& path) {
    auto it = effects_.find(path);
    if (it != effects_.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        warnOnce(path, "effect not loaded");
    }
    effects_.emplace(path, chunk);
    return chunk;
}

// Ids are not cleared when a sound ends, so the channel must also be playing. If id 5 ends on
// channel 2 and id 9 takes it over, 5 gives -1 and 9 gives 2. Id 0 is refused early because unused
// channels hold 0. Without a device the table is empty and the result is -1.
int SdlAudio::channelOf(unsigned id) const {
    if (id == 0) {
        return -1;
    }
    for (int channel = 0; channel < static_cast<int>(effectOnChannel_.size()); ++channel) {
        if (effectOnChannel_[static_cast<std::size_t>(channel)] == id) {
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
    if (channel < 0 || channel >= static_cast<int>(effectOnChannel_.size())) {
        STAGE_LOG_DEBUG("audio", "%s: every effect channel is busy", path.c_str());
        return 0;
    }
    Mix_Volume(channel, effectsVolume_);
    if (++lastEffectId_ == 0) {
        lastEffectId_ = 1; // 0 means "nothing plays"
    }
    effectOnChannel_[static_cast<std::size_t>(channel)] = lastEffectId_;
    return lastEffectId_;
}

// The test for -1 is essential here and in the next two methods: to the mixer, channel -1 means
// all channels.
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

// This also resumes effects that were paused one by one.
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
    if (available_) {
        effectFor(path);
    }
}

// The volume is kept even without a device; playEffect() applies it to the channel it gets.
void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = mixerVolume(volume);
    if (available_) {
        Mix_Volume(-1, effectsVolume_);
    }
}

} // namespace stage
