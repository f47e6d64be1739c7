#pragma once
// Draws with SDL2's renderer. Pictures under a move or a scale are plain copies, under a rotation or
// a flip rotated copies; skewed pictures and all rectangles are pairs of triangles
// (SDL_RenderGeometry). Off-screen the frame is drawn on the surface itself. In a window of SDL's
// software renderer it is drawn straight into the window's pixels at the scale that fits it
// (letter-boxed), so nothing is stretched after; a GPU's window gets the frame drawn into a picture
// of the frame size, which the GPU fits into the window. Either way the last finished frame can be
// read back for screenshots.
//
// A frame's draws are recorded and only run at its end, against the previous frame's: where both
// frames drew the same things in the same order the pixels are already there, so only the regions
// whose draws changed are drawn again (each from the last opaque picture that covers it, without a
// clear), and a frame that changed nothing is neither drawn nor shown. Draws outside the frame or
// their clip are dropped. In a software window the bottom draws that stood still for a while (the
// backdrop, what stands on it) are drawn whole once into a picture of their own, the still layers,
// from which each region starts by a plain copy instead of drawing them again. The plain mode draws
// every frame whole, as it comes: the reference the reuse is checked against.
//
// A stretched picture is stretched once and the copy kept while it is drawn; a stretch too large to
// keep (past 9 MB) is drawn again from its picture, by SDL's software renderer, wherever a region
// needs it, with the pixels SDL's own stretch has there.
//
// Clips are SDL's clip rectangle in whole frame pixels; SDL cuts a stretched picture at the edges of
// its own pixels, so a tiny picture blown up many times may lose a sliver beside the clip's edge.

#include "stage/Renderer.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;

namespace stage {

class TextureHandle;
class LinearStretch;

/// The drawing half of the SDL backend.
class SdlRenderer final : public Renderer {
public:
    /// How frames are drawn.
    enum class Mode {
        Reuse, ///< only what changed since the last frame is drawn again; unchanged frames are not shown
        Plain  ///< every frame cleared and drawn whole, every picture through SDL's general copy
    };

    /// Draws with renderer (not owned; it must outlive this object) frames of width x height
    /// pixels. With presentToWindow the frames are shown in the renderer's window (drawn into it at
    /// its scale by the software renderer, through a target texture by a GPU's); otherwise the
    /// renderer draws on its own surface. Check isUsable().
    SdlRenderer(SDL_Renderer* renderer, int width, int height, bool presentToWindow);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// False when the frame target could not be made (the reason is logged).
    bool isUsable() const { return renderer_ && (!presentToWindow_ || direct_ || target_); }

    void beginFrame(int width, int height, Color4B clearColor) override;
    void drawTexture(const Texture& texture, const Rect& sourceRect, const AffineTransform& nodeToFrame,
                     Color4B tint) override;
    void fillRect(const Rect& rect, const AffineTransform& nodeToFrame, Color4B color) override;
    void endFrame() override;

    /// Chooses how the frames that follow are drawn (Reuse by default); the next one is drawn whole.
    void setMode(Mode mode);
    Mode mode() const { return mode_; }
    /// The next frame is drawn and shown whole (the window was uncovered or resized, say).
    void invalidate() { wholeNext_ = true; }

    /// Uploads straight RGBA pixels (row 0 at the top); null (and a log line) when SDL refuses.
    [[nodiscard]] std::unique_ptr<TextureHandle> createTexture(int width, int height,
                                                               const std::uint8_t* rgba);
    /// The last finished frame as RGBA rows of pictureWidth() x pictureHeight(), top row first;
    /// false when no frame was finished yet or SDL cannot read it back.
    [[nodiscard]] bool readLastFrame(std::vector<std::uint8_t>& rgba);
    /// The size of the pictures readLastFrame gives: the frame's, or in a software window the part
    /// of the window the frame is drawn at.
    int pictureWidth() const;
    int pictureHeight() const;
    /// Frames finished so far.
    int framesFinished() const { return framesFinished_; }
    /// Frames that changed something and were shown (or, off-screen, drawn) so far.
    int framesShown() const { return framesShown_; }
    /// The frame pixels the last finished frame drew again (0 when it changed nothing).
    long pixelsDrawnLastFrame() const { return pixelsDrawn_; }
    /// How many of the frame's first draws the still layers hold (0 when there are none).
    std::size_t stillDraws() const;
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    void applyClip(const Rect* windowRect) override;

private:
    struct Command;
    struct Recording;

    struct StretchKey {
        std::uint64_t serial;
        std::array<int, 6> sizes; // the source rectangle, then the stretched width and height
        bool operator<(const StretchKey& other) const {
            return serial != other.serial ? serial < other.serial : sizes < other.sizes;
        }
    };
    struct Stretched {
        SDL_Texture* texture = nullptr; // at the first draw, or the second in a row when large
        int lastFrame = 0;              // the last frame (counted from 1) that drew it
    };

    void record(Command& command);
    /// Whether a stretch of this many pixels is drawn from its picture instead of kept.
    bool drawnFromPicture(long stretchedPixels);
    /// Draws a Stretch command's pixels inside clip, band by band through a scratch picture.
    void drawStretch(const Command& command, const SDL_Rect& clip);
    SDL_Texture* stretchedCopy(SDL_Texture* picture, std::uint64_t serial, bool opaque,
                               const SDL_Rect& source, const SDL_FRect& destination);
    void forgetOldStretches();
    void drawSkewed(const Texture& texture, const Rect& sourceRect, const AffineTransform& nodeToWindow,
                    Color4B tint);
    void addDamage(const SDL_Rect& rect);
    /// Finds the regions to draw again; returns how many first draws this frame shares with the last.
    std::size_t findDamage();
    void growOverCutCopies();
    void drawRegion(const SDL_Rect& region);
    /// Keeps the still layers true to this frame's first draws: drops them when one changed, draws
    /// them once the first draws have stood still long enough.
    void keepStillLayers(std::size_t sharedHead);
    void drawStillLayers(std::size_t count);
    void run(const Command& command, const SDL_Rect& clip);
    void show();
    /// Fits the frame into the renderer's output as it is now; a new place draws the next frame whole.
    void placeInOutput();
    /// nodeToFrame followed by the frame's place in the output (still y up).
    AffineTransform toOutput(const AffineTransform& nodeToFrame) const;

    SDL_Renderer* renderer_;
    SDL_Texture* target_ = nullptr;
    int width_;
    int height_;
    bool presentToWindow_;
    bool direct_ = false;         // drawn straight into a software window's surface
    std::uint32_t textureFormat_; // SDL's pixel format of the pictures
    std::uint32_t opaqueFormat_;  // and of the pictures without a transparent pixel
    float scale_ = 1.0f;          // output pixels to a frame pixel
    int outputHeight_;            // the output's height in pixels
    Mode mode_ = Mode::Reuse;
    bool wholeNext_ = true;
    int framesFinished_ = 0;
    int framesShown_ = 0;
    long pixelsDrawn_ = 0;
    Color4B clearColor_{};
    Color4B previousClearColor_{};
    bool showWhole_ = true;
    std::unique_ptr<Recording> recording_;
    std::map<StretchKey, Stretched> stretched_;
    // The still layers: the first draws of the frame, drawn whole over the clear colour, in the very
    // format of what the frame is drawn on so that a copy from them is a plain copy of the pixels.
    SDL_Texture* still_ = nullptr;
    std::uint32_t outputFormat_ = 0;     // the window's pixel format; 0: no still layers
    std::vector<Command> stillCommands_; // the draws it holds (empty: it holds nothing)
    Color4B stillClear_{};
    std::size_t steadyHead_ = 0; // the fewest first draws the frames since steadyFrames_ began shared
    int steadyFrames_ = 0;
    bool software_ = false; // SDL's software renderer, whose pictures can be read back cheaply
    int stretchMatch_ = -1; // whether LinearStretch draws what SDL does (-1: not checked yet)
    SDL_Texture* scratch_[2] = {nullptr, nullptr}; // a band of stretched pixels: opaque, transparent
    std::unique_ptr<LinearStretch> lastStretch_;   // the last stretch drawn from its picture
    // Textures die with their renderer; handles that outlive it must not touch them again.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace stage
