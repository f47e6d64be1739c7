/*
 * Stands in for a real backend by turning draw and sound calls into data that can be inspected.
 * Draw calls gather in current_ between beginFrame() and endFrame(), which publishes them as the
 * last frame. Sound calls become text lines while a small state machine tracks whether music
 * plays. Textures keep a copy of their pixels, and input events wait in a queue until polled.
 * Turning recording off drops the sound lines and the pixels, but draw calls are still recorded.
 */
#include "stage/backend/null/NullBackend.h"

#include "stage/Log.h"
#include "stage/Texture.h"

#include <cstdio>
#include <utility>

namespace stage {

const std::string& DrawRecord::textureName() const {
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return texture ? texture->getName() : none;
}

Vec2 DrawRecord::windowCenter() const {
    // A texture is drawn from the node's origin, wherever its pixels lie in the sheet: a 40 by 20
    // source at (100, 50) has its local centre at (20, 10). A filled rectangle keeps its own
    // origin.
    Rect local = kind == Kind::Texture ? Rect{{0, 0}, sourceRect.size} : sourceRect;
    return nodeToWindow.apply({local.midX(), local.midY()});
}

void NullRenderer::beginFrame(int, int, Color4B) {
    current_.clear();
    clearClips();
}

void NullRenderer::applyClip(const Rect* windowRect) {
    // Keeps the pointer, not a copy, so the rectangle must stay valid while draws are recorded
    // under it.
    clip_ = windowRect;
}

void NullRenderer::record(DrawRecord::Kind kind, const Texture* texture, const Rect& rect,
                          const AffineTransform& nodeToWindow, Color4B color) {
    DrawRecord& draw = current_.emplace_back();
    draw.kind = kind;
    // Retaining changes only the count, not the picture: the renderer is handed a const texture.
    draw.texture.reset(const_cast<Texture*>(texture));
    draw.sourceRect = rect;
    draw.nodeToWindow = nodeToWindow;
    draw.color = color;
    // The clip is copied by value so that the record stays correct after the clip changes.
    draw.clipped = clip_ != nullptr;
    if (clip_) {
        draw.clip = *clip_;
    }
}

void NullRenderer::drawTexture(const Texture& texture, const Rect& sourceRect,
                               const AffineTransform& nodeToWindow, Color4B tint) {
    record(DrawRecord::Kind::Texture, &texture, sourceRect, nodeToWindow, tint);
}

void NullRenderer::fillRect(const Rect& rect, const AffineTransform& nodeToWindow, Color4B color) {
    record(DrawRecord::Kind::Rect, nullptr, rect, nodeToWindow, color);
}

void NullRenderer::endFrame() {
    // The swap hands the old frame's buffer to current_ for reuse; clearing it then releases the
    // textures which that older frame held.
    lastFrame_.swap(current_);
    current_.clear();
    ++framesDrawn_;
}

void NullAudio::note(std::string call) {
    // Only the line is skipped when recording is off; callers still update the music state,
    // volumes and effect ids.
    if (recording_) {
        calls_.push_back(std::move(call));
    }
}

void NullAudio::playMusic(const std::string& path, bool loop) {
    note("playMusic " + path + (loop ? " loop" : ""));
    musicPlaying_ = true;
    musicPaused_ = false;
}

void NullAudio::stopMusic() {
    note("stopMusic");
    musicPlaying_ = false;
    musicPaused_ = false;
}

void NullAudio::pauseMusic() {
    note("pauseMusic");
    // Pausing silent music leaves no paused state behind, so a later resumeMusic() cannot start
    // it. A second pause keeps the first one's state.
    if (musicPlaying_) {
        musicPlaying_ = false;
        musicPaused_ = true;
    }
}

void NullAudio::resumeMusic() {
    note("resumeMusic");
    if (musicPaused_) {
        musicPlaying_ = true;
        musicPaused_ = false;
    }
}

void NullAudio::rewindMusic() {
    note("rewindMusic");
}

void NullAudio::setMusicVolume(float volume) {
    musicVolume_ = volume;
    note("setMusicVolume");
}

unsigned NullAudio::playEffect(const std::string& path, bool loop) {
    note("playEffect " + path + (loop ? " loop" : ""));
    // Ids count up from 1 and are handed out even when recording is off. No list of running
    // effects is kept, so the calls below accept any id.
    return ++nextEffectId_;
}

void NullAudio::stopEffect(unsigned id) {
    note("stopEffect " + std::to_string(id));
}
void NullAudio::pauseEffect(unsigned id) {
    note("pauseEffect " + std::to_string(id));
}
void NullAudio::resumeEffect(unsigned id) {
    note("resumeEffect " + std::to_string(id));
}
void NullAudio::pauseAllEffects() {
    note("pauseAllEffects");
}
void NullAudio::resumeAllEffects() {
    note("resumeAllEffects");
}
void NullAudio::stopAllEffects() {
    note("stopAllEffects");
}
void NullAudio::preloadEffect(const std::string& path) {
    note("preloadEffect " + path);
}

void NullAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    note("setEffectsVolume");
}

namespace {
// Keeps the pixels so that tests can look at what a label or a generated picture contains.
class NullTextureHandle final : public TextureHandle {
public:
    explicit NullTextureHandle(std::vector<std::uint8_t> rgba) : pixels(std::move(rgba)) {}
    std::vector<std::uint8_t> pixels;
};
} // namespace

std::unique_ptr<TextureHandle> NullBackend::createTexture(int width, int height, const std::uint8_t* rgba) {
    // Rejected input is not counted in texturesCreated_.
    if (width <= 0 || height <= 0 || !rgba) {
        return nullptr;
    }
    ++texturesCreated_;
    if (!recording_) {
        // Still a real handle, so pixelsOf() returns an empty vector here rather than null.
        return std::make_unique<NullTextureHandle>(std::vector<std::uint8_t>{});
    }
    // Widening before multiplying avoids int overflow; a 2 by 3 picture takes 24 bytes.
    std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    return std::make_unique<NullTextureHandle>(std::vector<std::uint8_t>(rgba, rgba + bytes));
}

const std::vector<std::uint8_t>* NullBackend::pixelsOf(const Texture& texture) {
    const auto* handle = dynamic_cast<const NullTextureHandle*>(texture.getHandle());
    return handle ? &handle->pixels : nullptr;
}

void NullBackend::setRecording(bool record) {
    // Affects what is created or called from now on; pixels and sound lines already kept stay.
    recording_ = record;
    audio_.setRecording(record);
}

void NullBackend::pollEvents(std::vector<InputEvent>& out) {
    // Appends after whatever out already holds, and clearing the queue means each event is
    // delivered once.
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

bool NullBackend::saveScreenshot(const std::string& path) {
    STAGE_LOG_WARN("backend", "%s: the null backend draws nothing, so it writes no screenshot", path.c_str());
    return false;
}

} // namespace stage
