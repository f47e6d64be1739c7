#pragma once
// Draws with SDL2's renderer. Pictures under any move, scale, rotation or flip are rotated copies;
// skewed pictures and all rectangles are pairs of triangles (SDL_RenderGeometry). The frame is drawn into an
// off-screen picture of the frame size: in a window it is then fitted (letter-boxed) into the window,
// off-screen it is the surface itself. Either way the last finished frame can be read back for screenshots.
// Clips are SDL's clip rectangle in whole frame pixels; SDL cuts a stretched picture at the edges of its own
// pixels, so a tiny picture blown up many times may lose a sliver beside the clip's edge.

#include "stage/Renderer.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace stage {

class TextureHandle;

/// The drawing half of the SDL backend.
class SdlRenderer final : public Renderer {
public:
    /// Draws with renderer (not owned; it must outlive this object) into frames of width x height
    /// pixels. With presentToWindow the frames go through a target texture and are shown in the
    /// renderer's window; otherwise the renderer draws on its own surface. Check isUsable().
    SdlRenderer(SDL_Renderer* renderer, int width, int height, bool presentToWindow);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// False when the frame target could not be made (the reason is logged).
    bool isUsable() const { return renderer_ && (!presentToWindow_ || target_); }

    void beginFrame(int width, int height, Color4B clearColor) override;
    void drawTexture(const Texture& texture, const Rect& sourceRect, const AffineTransform& nodeToWindow,
                     Color4B tint) override;
    void fillRect(const Rect& rect, const AffineTransform& nodeToWindow, Color4B color) override;
    void endFrame() override;

    /// Uploads straight RGBA pixels (row 0 at the top); null (and a log line) when SDL refuses.
    [[nodiscard]] std::unique_ptr<TextureHandle> createTexture(int width, int height,
                                                               const std::uint8_t* rgba);
    /// The last finished frame as RGBA rows, top row first; false when no frame was finished yet or
    /// SDL cannot read it back.
    [[nodiscard]] bool readLastFrame(std::vector<std::uint8_t>& rgba);
    /// Frames finished so far.
    int framesFinished() const { return framesFinished_; }
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    void applyClip(const Rect* windowRect) override;

private:
    void drawSkewed(SDL_Texture* sdlTexture, const Texture& texture, const Rect& sourceRect,
                    const AffineTransform& nodeToWindow, Color4B tint);

    SDL_Renderer* renderer_;
    SDL_Texture* target_ = nullptr;
    int width_;
    int height_;
    bool presentToWindow_;
    int framesFinished_ = 0;
    // Textures die with their renderer; handles that outlive it must not touch them again.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace stage
