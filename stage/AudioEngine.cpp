/*
 * Turns sound requests by file name into calls on the current backend's AudioDevice. A request
 * gets that object from device and gives up on null; one that names a file also passes it through
 * resolve and reaches the device only with a non-empty path. The two volumes are kept here as
 * well, so their getters answer without a device. The reported flag and names hold repeated
 * failures down to one log line.
 */
#include "stage/AudioEngine.h"

#include "stage/AudioDevice.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"

#include <algorithm>
#include <cmath>

namespace stage {

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

// The device is fetched anew for each call and not cached, because Director::setBackend may
// replace the backend in between.
AudioDevice* AudioEngine::device(const char* call) {
    Director& director = Director::getInstance();
    if (!director.hasBackend()) {
        // Sounds are asked for every frame; one line says what is wrong without flooding the log.
        if (!reportedNoBackend_) {
            STAGE_LOG_WARN("audio", "%s: no backend is installed, nothing plays", call);
            reportedNoBackend_ = true;
        }
        return nullptr;
    }
    // Re-arms the warning, so losing the backend after one was present is logged once more.
    reportedNoBackend_ = false;
    return &director.getBackend().audio();
}

std::string AudioEngine::resolve(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    // The insert runs only for a failed lookup, and its second member is true only for a new name.
    // Asking three times for one missing file logs one line, though the lookup is repeated each
    // time.
    if (path.empty() && reportedMissing_.insert(file).second) {
        STAGE_LOG_WARN("audio", "%s: not found in the search paths, it will not play", file.c_str());
    }
    return path;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    AudioDevice* audio = device("playBackgroundMusic");
    if (!audio) {
        return;
    }
    std::string path = resolve(file);
    if (!path.empty()) {
        audio->playMusic(path, loop);
    }
}

void AudioEngine::stopBackgroundMusic() {
    if (AudioDevice* audio = device("stopBackgroundMusic")) {
        audio->stopMusic();
    }
}

void AudioEngine::pauseBackgroundMusic() {
    if (AudioDevice* audio = device("pauseBackgroundMusic")) {
        audio->pauseMusic();
    }
}

void AudioEngine::resumeBackgroundMusic() {
    if (AudioDevice* audio = device("resumeBackgroundMusic")) {
        audio->resumeMusic();
    }
}

void AudioEngine::rewindBackgroundMusic() {
    if (AudioDevice* audio = device("rewindBackgroundMusic")) {
        audio->rewindMusic();
    }
}

bool AudioEngine::isBackgroundMusicPlaying() {
    AudioDevice* audio = device("isBackgroundMusicPlaying");
    return audio && audio->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // NaN has to be caught first: its comparisons are false, so std::clamp would hand it back
    // unchanged.
    if (std::isnan(volume)) {
        STAGE_LOG_WARN("audio", "setBackgroundMusicVolume: NaN ignored, the volume stays %.2f", musicVolume_);
        return;
    }
    // 1.7 is stored as 1 and -0.2 as 0. The value is kept even when there is no backend to tell.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioDevice* audio = device("setBackgroundMusicVolume")) {
        audio->setMusicVolume(musicVolume_);
    }
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    AudioDevice* audio = device("playEffect");
    if (!audio) {
        return 0;
    }
    std::string path = resolve(file);
    // An unresolved name gives the same 0 as a missing backend, so callers need only one test.
    return path.empty() ? 0 : audio->playEffect(path, loop);
}

// The id is passed on unchecked, even the 0 that playEffect returns on failure.
void AudioEngine::stopEffect(unsigned id) {
    if (AudioDevice* audio = device("stopEffect")) {
        audio->stopEffect(id);
    }
}

void AudioEngine::pauseEffect(unsigned id) {
    if (AudioDevice* audio = device("pauseEffect")) {
        audio->pauseEffect(id);
    }
}

void AudioEngine::resumeEffect(unsigned id) {
    if (AudioDevice* audio = device("resumeEffect")) {
        audio->resumeEffect(id);
    }
}

void AudioEngine::pauseAllEffects() {
    if (AudioDevice* audio = device("pauseAllEffects")) {
        audio->pauseAllEffects();
    }
}

void AudioEngine::resumeAllEffects() {
    if (AudioDevice* audio = device("resumeAllEffects")) {
        audio->resumeAllEffects();
    }
}

void AudioEngine::stopAllEffects() {
    if (AudioDevice* audio = device("stopAllEffects")) {
        audio->stopAllEffects();
    }
}

void AudioEngine::preloadEffect(const std::string& file) {
    AudioDevice* audio = device("preloadEffect");
    if (!audio) {
        return;
    }
    std::string path = resolve(file);
    if (!path.empty()) {
        audio->preloadEffect(path);
    }
}

// Independent of the music volume: it touches only effectsVolume_ and the device's effects
// setting.
void AudioEngine::setEffectsVolume(float volume) {
    if (std::isnan(volume)) {
        STAGE_LOG_WARN("audio", "setEffectsVolume: NaN ignored, the volume stays %.2f", effectsVolume_);
        return;
    }
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioDevice* audio = device("setEffectsVolume")) {
        audio->setEffectsVolume(effectsVolume_);
    }
}

} // namespace stage
