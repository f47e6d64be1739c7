/*
 * Plays sounds by catalogue name and limits how often effects start. playEffect looks the name up,
 * then either queues the pop sound or starts the file at once unless it started too recently;
 * upPlayEffect has to be called regularly to drain the queue. Two switches, copied from the
 * profile at construction and written back by their setters, gate effects and music. musicStarted_
 * tells whether a track has been started, so that a further music request changes only the
 * remembered name.
 */
#include "data/SoundControl.h"

#include "data/JsonFields.h"
#include "data/ProcessWide.h"
#include "profile/UserData.h"
#include "stage/AudioEngine.h"
#include "stage/Clock.h"
#include "stage/Log.h"

#include <cmath>

namespace {

constexpr int kRepeatGapMs = 68; // a repeated effect within this gap is dropped
constexpr int kPopGapMs = 69;    // queued pops are let out at least this far apart
constexpr int kClockMask = 0x7FFFFFFF;
const char* const kPopSoundPath = "sound/eliminate.mp3";

// The throttling clock: milliseconds, reduced to 31 bits.
int nowMs() {
    // The mask keeps the value between 0 and 0x7FFFFFFF, so it fits an int and the subtraction in
    // elapsedMs cannot overflow.
    return static_cast<int>(stage::currentClock().nowMilliseconds() & kClockMask);
}

// Time from then to now on the 31-bit clock, right across its wrap-around.
int elapsedMs(int then, int now) {
    // With then = 0x7FFFFFFE and now = 3 the difference is -2147483643, which the mask turns into
    // 5, the true gap.
    return (now - then) & kClockMask;
}

} // namespace

SoundControl* SoundControl::sharedSoundControl() {
    return ProcessWide<SoundControl>::get([] { return new SoundControl(); });
}

void SoundControl::destroyInstance() {
    ProcessWide<SoundControl>::reset();
}

SoundControl::SoundControl() {
    UserData* profile = UserData::sharedUserData();
    // The names cross over: the "music" flag drives the effects and the "sound" flag the
    // background music, here and in the setters below.
    effectsOn_ = profile->GetIsMusicOn();
    musicOn_ = profile->GetIsSoundOn();
    lastReleaseMs_ = nowMs();
    loadCatalogue("sound/sound.json");
}

void SoundControl::loadCatalogue(const std::string& path) {
    rapidjson::Document document;
    if (!readJsonFile(path, document)) {
        return;
    }
    JsonFields fields(path);
    catalogue_ = fields.readList<SOUNDPARAM>(document, "soundUrl", [&](const rapidjson::Value& entry) {
        SOUNDPARAM sound;
        sound.open = fields.getBool(entry, "open");
        sound.name = fields.getString(entry, "name");
        sound.path = fields.getString(entry, "path");
        const float seconds = fields.getFloat(entry, "timepiece");
        // Seconds become whole milliseconds, 1.5 giving 1500. The limit keeps the product under
        // 2.0e9, within an int; NaN, infinite or larger values give 0.
        sound.timepiece =
            std::isfinite(seconds) && std::fabs(seconds) < 2.0e6f ? static_cast<int>(seconds * 1000) : 0;
        sound.lastRequestMs = 1;
        if (sound.name != "bgm") {
            stage::AudioEngine::getInstance().preloadEffect(sound.path);
        }
        return sound;
    });
    if (catalogue_.size() < 2) {
        STAGE_LOG_WARN("data", "%s: the catalogue has %zu entries; unknown names play nothing", path.c_str(),
                       catalogue_.size());
    }
    // Gives SetIsSoundOn a track to start even if no music was requested before.
    currentMusic_ = "bgm";
}

SOUNDPARAM* SoundControl::useNameFindPath(const std::string& name, int timeMs) {
    SOUNDPARAM* found = nullptr;
    for (SOUNDPARAM& sound : catalogue_) {
        if (sound.open && sound.name == name) {
            found = &sound;
            break;
        }
    }
    if (found) {
        // A time of 0 makes this a pure lookup that leaves the entry's stamp alone.
        if (timeMs != 0) {
            found->lastRequestMs = timeMs;
        }
        return found;
    }
    if (reportedNames_.insert(name).second) {
        STAGE_LOG_WARN("data", "sound/sound.json: no open entry \"%s\"; %s", name.c_str(),
                       catalogue_.size() >= 2 ? "the second entry plays instead" : "nothing plays");
    }
    // The catalogue's second entry stands in for unknown names, as the game has always done.
    return catalogue_.size() >= 2 ? &catalogue_[1] : nullptr;
}

void SoundControl::startEffect(const std::string& path) {
    stage::AudioEngine::getInstance().playEffect(path, false);
}

void SoundControl::playEffect(const std::string& name) {
    if (!effectsOn_) {
        return;
    }
    const SOUNDPARAM* sound = useNameFindPath(name, 0);
    if (!sound) {
        return;
    }
    const std::string path = sound->path;
    const int now = nowMs();
    useNameFindPath(name, now);
    // Tested before the repeat check, so pops are delayed by the queue, not dropped for coming too
    // close together.
    if (path == kPopSoundPath) {
        popQueue_.push_back(path);
        return;
    }
    // The gap is kept per file, not per name, so two names that share a file also share the limit.
    auto started = lastStartMs_.find(path);
    if (started != lastStartMs_.end() && elapsedMs(started->second, now) <= kRepeatGapMs) {
        return;
    }
    startEffect(path);
    // Only real starts are recorded. With requests at 0, 50 and 100 ms, the second is dropped and
    // the third plays, being 100 ms after the last start.
    lastStartMs_[path] = now;
}

void SoundControl::upPlayEffect() {
    const int now = nowMs();
    if (elapsedMs(lastReleaseMs_, now) < kPopGapMs) {
        return;
    }
    // The time moves on even when the queue is empty, so a pop queued just after an idle pass
    // waits out the rest of that gap. Three queued pops need at least 138 ms from first to last.
    lastReleaseMs_ = now;
    if (!popQueue_.empty()) {
        startEffect(popQueue_.front());
        popQueue_.pop_front();
    }
}

void SoundControl::playBackgroundMusic(const std::string& name, bool loop) {
    if (!musicOn_) {
        return;
    }
    const SOUNDPARAM* sound = useNameFindPath(name, 0);
    if (!sound || sound->path.empty()) {
        return;
    }
    currentMusic_ = name;
    if (!musicStarted_) {
        stage::AudioEngine& audio = stage::AudioEngine::getInstance();
        audio.playBackgroundMusic(sound->path, loop);
        audio.setBackgroundMusicVolume(audio.getBackgroundMusicVolume());
        musicStarted_ = true;
    }
}

void SoundControl::pauseBackgroundMusic() {
    stage::AudioEngine::getInstance().pauseBackgroundMusic();
}

void SoundControl::resumeBackgroundMusic() {
    if (musicOn_) {
        stage::AudioEngine& audio = stage::AudioEngine::getInstance();
        audio.resumeBackgroundMusic();
        audio.setBackgroundMusicVolume(audio.getBackgroundMusicVolume());
    }
}

void SoundControl::rewindBackgroundMusic() {
    if (musicOn_) {
        stage::AudioEngine& audio = stage::AudioEngine::getInstance();
        audio.rewindBackgroundMusic();
        audio.setBackgroundMusicVolume(audio.getBackgroundMusicVolume());
    }
}

bool SoundControl::isBackgroundMusicPlaying() {
    return musicOn_ && stage::AudioEngine::getInstance().isBackgroundMusicPlaying();
}

void SoundControl::resumeEffect(unsigned id) {
    if (effectsOn_) {
        stage::AudioEngine::getInstance().resumeEffect(id);
    }
}

void SoundControl::resumeAllEffects() {
    if (effectsOn_) {
        stage::AudioEngine::getInstance().resumeAllEffects();
    }
}

bool SoundControl::SetIsMusicOn(bool on) {
    const bool previous = effectsOn_;
    effectsOn_ = on;
    UserData::sharedUserData()->SetIsMusicOn(on);
    if (!on) {
        stage::AudioEngine::getInstance().stopAllEffects();
    }
    return previous;
}

bool SoundControl::SetIsSoundOn(bool on) {
    const bool previous = musicOn_;
    // Must be set before playBackgroundMusic is called below, which returns at once while music is
    // off.
    musicOn_ = on;
    UserData::sharedUserData()->SetIsSoundOn(on);
    if (!on) {
        if (musicStarted_) {
            stage::AudioEngine::getInstance().stopBackgroundMusic();
            // Without this, switching music on again would take the track as still running and
            // start nothing.
            musicStarted_ = false;
        }
    } else if (!musicStarted_) {
        playBackgroundMusic(currentMusic_, true);
    }
    return previous;
}
