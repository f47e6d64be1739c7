#pragma once
// A backend that draws and plays nothing but records what it was asked to do, for tests; with
// recording off, the backend of simulated runs. Input is whatever the test or the host queued.

#include "stage/AudioDevice.h"
#include "stage/Backend.h"
#include "stage/RefPtr.h"
#include "stage/Renderer.h"
#include "stage/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stage {

/// One recorded draw call. It holds the drawn texture rather than a copy of its name, so that
/// recording a frame costs no allocations; the recorded frame keeps its textures alive until the
/// next frame is recorded.
struct DrawRecord {
    enum class Kind { Texture, Rect };
    Kind kind = Kind::Rect;
    RefPtr<Texture> texture; ///< null for rectangles
    Rect sourceRect;         ///< texture pixels, or the filled rectangle in node units
    AffineTransform nodeToWindow;
    Color4B color;
    bool clipped = false; ///< whether a clip was in force
    Rect clip;            ///< the clip in force (window pixels, y up) when clipped
    /// The drawn texture's name; empty for rectangles.
    const std::string& textureName() const;
    /// Where the drawn rectangle's centre lands in the window.
    Vec2 windowCenter() const;
};

/// Records draw calls of the last finished frame.
class NullRenderer final : public Renderer {
public:
    void beginFrame(int width, int height, Color4B clearColor) override;
    void drawTexture(const Texture& texture, const Rect& sourceRect, const AffineTransform& nodeToWindow,
                     Color4B tint) override;
    void fillRect(const Rect& rect, const AffineTransform& nodeToWindow, Color4B color) override;
    void endFrame() override;

    /// The draw calls of the last finished frame, in order.
    const std::vector<DrawRecord>& lastFrame() const { return lastFrame_; }
    int framesDrawn() const { return framesDrawn_; }

protected:
    void applyClip(const Rect* windowRect) override;

private:
    void record(DrawRecord::Kind kind, const Texture* texture, const Rect& rect,
                const AffineTransform& nodeToWindow, Color4B color);

    std::vector<DrawRecord> current_;
    std::vector<DrawRecord> lastFrame_;
    const Rect* clip_ = nullptr; // the base's current clip, or null
    int framesDrawn_ = 0;
};

/// Records sound calls as lines such as "playEffect sound/btn.mp3".
class NullAudio final : public AudioDevice {
public:
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }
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

    /// Every call so far, in order.
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    /// Whether calls are kept (true by default).
    void setRecording(bool record) { recording_ = record; }
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }

private:
    void note(std::string call);

    std::vector<std::string> calls_;
    bool recording_ = true;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextEffectId_ = 0;
};

/// The null backend: a renderer and an audio device that record, an input queue the test fills,
/// and a clock the test drives.
class NullBackend final : public Backend {
public:
    explicit NullBackend(Size frameSize = {720, 1280}) : frameSize_(frameSize) {}

    Renderer& renderer() override { return renderer_; }
    AudioDevice& audio() override { return audio_; }
    Size frameSize() const override { return frameSize_; }
    std::unique_ptr<TextureHandle> createTexture(int width, int height, const std::uint8_t* rgba) override;
    void pollEvents(std::vector<InputEvent>& out) override;
    bool saveScreenshot(const std::string& path) override;
    double now() const override { return clock_; }

    /// Queues an event for the next frame (window pixels, origin bottom-left).
    void queueEvent(const InputEvent& event) { pending_.push_back(event); }
    /// Moves the clock that now() reports.
    void advanceClock(double seconds) { clock_ += seconds; }

    /// Whether pixels of new textures and sound calls are kept (true by default). A long simulated
    /// run keeps neither: it only needs the textures' sizes, and the calls would pile up.
    void setRecording(bool record);

    /// The RGBA pixels (row 0 at the top) a texture of this backend was made from (empty when it
    /// was made while not recording); null for a texture of another backend.
    static const std::vector<std::uint8_t>* pixelsOf(const Texture& texture);

    NullRenderer& nullRenderer() { return renderer_; }
    NullAudio& nullAudio() { return audio_; }
    int texturesCreated() const { return texturesCreated_; }

private:
    Size frameSize_;
    NullRenderer renderer_;
    NullAudio audio_;
    std::vector<InputEvent> pending_;
    double clock_ = 0.0;
    int texturesCreated_ = 0;
    bool recording_ = true;
};

} // namespace stage
