/*
 * Plays music and effects by handing C++ calls to JavaScript that drives Web Audio in the page.
 * The constructor has to run first, because it builds the page object the other calls look up. A
 * play call checks that the file is readable, then makes a voice that waits for the decoded
 * buffer; pause, resume and stop set flags on the voice, which audio.start reads once the buffer
 * arrives. Music has a single slot that a new track takes over, while effects overlap and are
 * addressed by ids counted on the C++ side.
 */
#include "stage/backend/web/WebAudio.h"

#include "stage/Log.h"

#include <algorithm>
#include <emscripten.h>
#include <unistd.h>

// The page side: one object on the module holding the context, the decoded sounds (promises of
// buffers, by path) and the voices. A voice is the music or one effect; pausing one remembers
// where it was, since a buffer source cannot pause.
// clang-format off
EM_JS(void, quellmoorAudioInit, (), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
        console.warn("audio: this browser has no Web Audio; the game stays silent");
        // Module.quellmoorAudio stays unset here, so the other page functions return early and
        // music reports as not playing.
        return;
    }
    const ctx = new Context();
    const audio = {ctx : ctx, buffers : new Map(), effects : new Map(), music : null};
    audio.musicGain = ctx.createGain();
    audio.effectsGain = ctx.createGain();
    audio.musicGain.connect(ctx.destination);
    audio.effectsGain.connect(ctx.destination);
    const wake = () => { if (ctx.state !== "running") ctx.resume(); };
    ["pointerdown", "touchstart", "keydown"].forEach(t => window.addEventListener(t, wake, true));
    audio.load = (path) => {
        if (!audio.buffers.has(path)) {
            // An unreadable file is cached as a null buffer, so later requests for that path end
            // at once without another read. The slice copies out just the file's bytes, because
            // decodeAudioData detaches the buffer it is given.
            let bytes;
            try { bytes = FS.readFile(path); } catch (e) { bytes = null; }
            audio.buffers.set(path, bytes === null ? Promise.resolve(null)
                : ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
                      .catch(() => { console.warn("audio: " + path + ": not a sound the browser can decode"); return null; }));
        }
        return audio.buffers.get(path);
    };
    audio.start = (voice) => {
        if (!voice.buffer || voice.paused || voice.stopped) return;
        const source = ctx.createBufferSource();
        source.buffer = voice.buffer;
        source.loop = voice.loop;
        source.connect(voice.gain);
        const offset = voice.offset % voice.buffer.duration;
        source.start(0, offset);
        voice.startedAt = ctx.currentTime - offset;
        voice.source = source;
        source.onended = () => { if (voice.source === source) { voice.source = null; voice.ended = true; voice.onEnded(); } };
    };
    audio.voice = (path, loop, gain, onEnded) => {
        const voice = {loop : loop, gain : gain, offset : 0, paused : false, stopped : false, ended : false,
                       buffer : null, source : null, startedAt : 0, onEnded : onEnded};
        audio.load(path).then(buffer => {
            if (!buffer) { voice.ended = true; onEnded(); return; }
            voice.buffer = buffer;
            audio.start(voice);
        });
        return voice;
    };
    audio.halt = (voice) => {
        if (!voice.source) return;
        const source = voice.source;
        voice.source = null;
        source.onended = null;
        source.stop();
    };
    audio.pause = (voice) => {
        if (voice.paused || voice.stopped) return;
        if (voice.source) voice.offset = ctx.currentTime - voice.startedAt;
        voice.paused = true;
        audio.halt(voice);
    };
    audio.resume = (voice) => {
        if (!voice.paused) return;
        voice.paused = false;
        audio.start(voice);
    };
    audio.stop = (voice) => { voice.stopped = true; audio.halt(voice); };
    Module.quellmoorAudio = audio;
});

// Stopping the old voice also marks it stopped, so a track still being decoded stays silent when
// its buffer arrives. The path is copied into a JavaScript string during the call, so the C++
// pointer need not outlive it.
EM_JS(void, quellmoorPlayMusic, (const char* path, int loop), {
    const audio = Module.quellmoorAudio;
    if (!audio) return;
    if (audio.music) audio.stop(audio.music);
    audio.music = audio.voice(UTF8ToString(path), loop !== 0, audio.musicGain, () => {});
});

// Resuming takes the remembered offset modulo the duration: a 10-second loop paused after 23
// seconds continues at 3. Rewinding a paused track only resets its offset, so it stays silent and
// starts from the beginning on resume; rewinding a finished one plays it again.
EM_JS(void, quellmoorMusic, (int what), {
    const audio = Module.quellmoorAudio;
    if (!audio || !audio.music) return;
    const music = audio.music;
    if (what === 0) { audio.stop(music); audio.music = null; }
    else if (what === 1) audio.pause(music);
    else if (what === 2) audio.resume(music);
    else if (what === 3) { audio.halt(music); music.offset = 0; music.ended = false; audio.start(music); }
});

// A track that is still being decoded counts as playing; one that failed to decode counts as
// ended.
EM_JS(int, quellmoorMusicPlaying, (), {
    const audio = Module.quellmoorAudio;
    const music = audio && audio.music;
    return music && !music.paused && !music.stopped && !music.ended ? 1 : 0;
});

// The gain node is shared by its whole group, so a change reaches voices already sounding as well
// as later ones.
EM_JS(void, quellmoorVolume, (int music, double volume), {
    const audio = Module.quellmoorAudio;
    if (audio) (music ? audio.musicGain : audio.effectsGain).gain.value = volume;
});

// The entry removes itself when the effect ends or cannot be decoded. That callback always comes
// asynchronously, after the voice is in the map.
EM_JS(void, quellmoorPlayEffect, (unsigned id, const char* path, int loop), {
    const audio = Module.quellmoorAudio;
    if (!audio) return;
    audio.effects.set(id, audio.voice(UTF8ToString(path), loop !== 0, audio.effectsGain,
                                      () => audio.effects.delete(id)));
});

// Ids no longer in the map are ignored. The entries are copied into an array first because
// stopping deletes from the map during the walk.
EM_JS(void, quellmoorEffect, (unsigned id, int what), {
    const audio = Module.quellmoorAudio;
    if (!audio) return;
    const act = (voice, key) => {
        if (what === 0) { audio.stop(voice); audio.effects.delete(key); }
        else if (what === 1) audio.pause(voice);
        else audio.resume(voice);
    };
    if (id !== 0) { const voice = audio.effects.get(id); if (voice) act(voice, id); }
    else Array.from(audio.effects.entries()).forEach(([key, voice]) => act(voice, key));
});

EM_JS(void, quellmoorPreload, (const char* path), {
    const audio = Module.quellmoorAudio;
    if (audio) audio.load(UTF8ToString(path));
});
// clang-format on

namespace stage {

namespace {

// These values are the numbers the page functions compare with, so both sides must change
// together. kRewind is for music only: quellmoorEffect treats anything but 0 and 1 as resume.
enum Command { kStop = 0, kPause = 1, kResume = 2, kRewind = 3 };

// Every effect at once, for the effect commands.
constexpr unsigned kAllEffects = 0;

double clampedVolume(float volume) {
    return static_cast<double>(std::clamp(volume, 0.0f, 1.0f));
}

} // namespace

WebAudio::WebAudio() {
    quellmoorAudioInit();
}

// Checking before the page is asked keeps a missing path out of the buffer cache, so a file
// created later can still be played.
bool WebAudio::readable(const std::string& path) {
    if (::access(path.c_str(), R_OK) == 0) {
        return true;
    }
    STAGE_LOG_WARN("audio", "%s: no such sound file", path.c_str());
    return false;
}

void WebAudio::playMusic(const std::string& path, bool loop) {
    // A missing file still ends the current track, just as a successful call would.
    if (!readable(path)) {
        stopMusic();
        return;
    }
    quellmoorPlayMusic(path.c_str(), loop ? 1 : 0);
}

void WebAudio::stopMusic() {
    quellmoorMusic(kStop);
}

void WebAudio::pauseMusic() {
    quellmoorMusic(kPause);
}

void WebAudio::resumeMusic() {
    quellmoorMusic(kResume);
}

void WebAudio::rewindMusic() {
    quellmoorMusic(kRewind);
}

bool WebAudio::isMusicPlaying() const {
    return quellmoorMusicPlaying() != 0;
}

void WebAudio::setMusicVolume(float volume) {
    quellmoorVolume(1, clampedVolume(volume));
}

unsigned WebAudio::playEffect(const std::string& path, bool loop) {
    if (!readable(path)) {
        // 0 is never given to an effect, and the single-effect calls ignore it, so callers can
        // pass this result on unchecked.
        return 0;
    }
    // When the counter wraps from its largest value to 0 it is bumped once more, giving id 1.
    const unsigned id = ++nextEffectId_ == kAllEffects ? ++nextEffectId_ : nextEffectId_;
    quellmoorPlayEffect(id, path.c_str(), loop ? 1 : 0);
    return id;
}

void WebAudio::stopEffect(unsigned id) {
    // Without this test an id of 0 from a failed playEffect would stop every effect, since the
    // page reads 0 as all of them.
    if (id != kAllEffects) {
        quellmoorEffect(id, kStop);
    }
}

void WebAudio::pauseEffect(unsigned id) {
    if (id != kAllEffects) {
        quellmoorEffect(id, kPause);
    }
}

void WebAudio::resumeEffect(unsigned id) {
    if (id != kAllEffects) {
        quellmoorEffect(id, kResume);
    }
}

void WebAudio::pauseAllEffects() {
    quellmoorEffect(kAllEffects, kPause);
}

// This also resumes effects that were paused one by one through pauseEffect.
void WebAudio::resumeAllEffects() {
    quellmoorEffect(kAllEffects, kResume);
}

void WebAudio::stopAllEffects() {
    quellmoorEffect(kAllEffects, kStop);
}

// Returns before decoding is done; a later playEffect waits on the same cached promise instead of
// decoding again.
void WebAudio::preloadEffect(const std::string& path) {
    if (readable(path)) {
        quellmoorPreload(path.c_str());
    }
}

void WebAudio::setEffectsVolume(float volume) {
    quellmoorVolume(0, clampedVolume(volume));
}

} // namespace stage
