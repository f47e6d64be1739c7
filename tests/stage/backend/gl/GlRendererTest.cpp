// The GL renderer on an off-screen EGL context (Mesa's surfaceless platform, llvmpipe): it draws what
// the software renderer draws, batches its quads, clips with the scissor, follows the surface's size
// and placement, and comes back whole after its context is lost.

#include "stage/Director.h"
#include "stage/ReleasePool.h"
#include "stage/Texture.h"
#include "stage/backend/gl/GlBackend.h"
#include "stage/backend/null/NullBackend.h"
#include "stage/backend/sdl/EglPbuffer.h"
#include "stage/backend/sdl/SdlBackend.h"
#include "support/FrameMatch.h"

#include <GLES2/gl2.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr stage::Color4B kClear{30, 60, 90, 255};

// A picture with something to filter and blend: colour ramps across and down, a fully transparent
// outer ring and a half transparent one inside it.
std::vector<std::uint8_t> patternPixels(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The ring number is the distance to the nearest edge, so it is 0 on the border. At
            // 24x20 the pixel (1, 5) gives min(1, 5, 22, 14) = 1 and gets alpha 128.
            const int ring = std::min({x, y, width - 1 - x, height - 1 - y});
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
            // Whole-number division keeps both ramps inside a byte at any size: at 24x20 red runs
            // from 40 to 231 across, and green from 220 to 49 down.
            p[0] = static_cast<std::uint8_t>(40 + x * 200 / width);
            p[1] = static_cast<std::uint8_t>(220 - y * 180 / height);
            // Blue changes with every step across or down, so sampling halfway between two pixels
            // gives about 130 instead of 200 or 60 and a shifted sample shows at once.
            p[2] = static_cast<std::uint8_t>((x + y) % 2 ? 200 : 60);
            p[3] = ring == 0 ? 0 : ring == 1 ? 128 : 255;
        }
    }
    return rgba;
}

// One frame's draws, made against whichever backend the director has.
using Draws = std::function<void(stage::Renderer&, const stage::Texture&)>;

// The director with a GL backend on its own pbuffer, and the pbuffer.
struct GlSetup {
    // Owned here, while the backend belongs to the director. Members are destroyed after the
    // destructor's body, so the context still exists while the director lets go of the renderer.
    std::unique_ptr<stage::EglPbuffer> context;
    // Borrowed from the director and valid until its next reset. It stays null when no pbuffer
    // could be made, so a test has to check it before calling renderer().
    stage::GlBackend* backend = nullptr;

    // The director is reset first so that no backend of an earlier test is left when the new
    // context is made. The pbuffer comes before the backend because the renderer's GL calls need a
    // context.
    explicit GlSetup(int width = kWidth, int height = kHeight) {
        stage::Director::getInstance().reset();
        context = stage::EglPbuffer::create(width, height);
        if (!context) {
            return;
        }
        auto made = stage::GlBackend::create({static_cast<float>(width), static_cast<float>(height)},
                                             std::make_unique<stage::NullAudio>());
        // Taken before the move below, after which made is empty.
        backend = made.get();
        stage::Director::getInstance().setBackend(std::move(made));
    }
    ~GlSetup() { stage::Director::getInstance().reset(); } // the renderer goes before its context
    GlSetup(const GlSetup&) = delete;
    GlSetup& operator=(const GlSetup&) = delete;
    stage::GlRenderer& renderer() { return backend->glRenderer(); }
};

// Draws one frame through the backend the director has and reads it back.
std::vector<std::uint8_t> drawFrame(const Draws& draws, bool gl) {
    auto pixels = patternPixels(24, 20);
    // Held until the function returns, so the picture outlives endFrame and the reading back, even
    // if its quads are drawn late.
    stage::RefPtr<stage::Texture> picture(stage::Texture::createWithPixels(24, 20, pixels.data(), "pattern"));
    stage::Renderer& renderer = stage::Director::getInstance().getBackend().renderer();
    renderer.beginFrame(kWidth, kHeight, kClear);
    draws(renderer, *picture);
    renderer.endFrame();
    std::vector<std::uint8_t> frame;
    stage::Director& director = stage::Director::getInstance();
    // The casts are unchecked: gl must say truly which backend the director holds, or the call
    // goes to an object of the wrong type.
    const bool read = gl ? static_cast<stage::GlBackend&>(director.getBackend()).glRenderer().readFrame(frame)
                         : static_cast<stage::SdlBackend&>(director.getBackend()).readLastFrame(frame);
    // ASSERT_TRUE cannot be used in a function that returns a value. A failed read is recorded
    // here and the caller still gets the frame, perhaps empty, so it checks the size itself.
    EXPECT_TRUE(read);
    return frame;
}

// Puts a software backend into the director for one frame and takes it out again. The pixels are
// copied out before the reset, so they do not depend on the backend that drew them.
std::vector<std::uint8_t> drawnInSoftware(const Draws& draws) {
    stage::Director& director = stage::Director::getInstance();
    director.reset();
    auto backend =
        stage::SdlBackend::create({{kWidth, kHeight}, true, "test", stage::RendererChoice::Software});
    EXPECT_NE(backend, nullptr);
    director.setBackend(std::move(backend));
    std::vector<std::uint8_t> frame = drawFrame(draws, false);
    director.reset();
    return frame;
}

// The setup lives only for this call, and its destructor resets the director after the frame is
// read. The two renderers are therefore never set up together. Without a context the result is
// empty, which the caller's size check catches.
std::vector<std::uint8_t> drawnInGl(const Draws& draws) {
    GlSetup gl;
    EXPECT_NE(gl.backend, nullptr) << "no surfaceless EGL with GLES 2 on this machine";
    return gl.backend ? drawFrame(draws, true) : std::vector<std::uint8_t>{};
}

// Builds a rotation followed by a move to (x, y). At 90 degrees it gives about {0, 1, -1, 0, x,
// y}; the cosine comes out in float as a tiny number, not as an exact zero.
stage::AffineTransform turned(float degrees, float x, float y) {
    const float radians = degrees * 3.14159265f / 180.0f;
    return {std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), x, y};
}

// Must match the 24x20 that the tests pass to patternPixels and createWithPixels, since it is the
// source rectangle for the whole picture.
const stage::Rect kWhole{0, 0, 24, 20};

// The draws run twice, once for each renderer, so they must not keep state between runs. The name
// only labels failures.
struct DrawCase {
    const char* name;
    Draws draws;
};

TEST(GlRendererTest, DrawsWhatTheSoftwareRendererDraws) {
    const stage::Color4B opaque{255, 255, 255, 255};
    const DrawCase cases[] = {
        {"unscaled on whole pixels",
         [&](stage::Renderer& r, const stage::Texture& t) {
             r.drawTexture(t, kWhole, stage::AffineTransform::translation(10, 12), opaque);
         }},
        {"a hair short of whole pixels",
         [&](stage::Renderer& r, const stage::Texture& t) {
             // A hundred-thousandth below 11 and 8. Cutting off the fraction would put the picture
             // a whole pixel away from where rounding puts it.
             r.drawTexture(t, kWhole, stage::AffineTransform::translation(10.99999f, 7.99999f), opaque);
         }},
        {"on half pixels",
         [&](stage::Renderer& r, const stage::Texture& t) {
             // Each frame pixel lies midway between source pixels in both directions, so the
             // result depends fully on the filtering and on the transparent rings at the edge.
             r.drawTexture(t, kWhole, stage::AffineTransform::translation(20.5f, 12.5f), opaque);
         }},
        {"partly outside the frame",
         [&](stage::Renderer& r, const stage::Texture& t) {
             // Covers x -6 to 18 and y 36 to 56 of a 64x48 frame, so six columns and eight rows
             // fall outside.
             r.drawTexture(t, kWhole, stage::AffineTransform::translation(-6, 36), opaque);
         }},
        {"shrunk",
         [&](stage::Renderer& r, const stage::Texture& t) {
             // The picture becomes 19.2 by 16, so one side ends inside a pixel, at x 31.2, and the
             // other on a pixel edge, at y 25.
             r.drawTexture(t, kWhole, {0.8f, 0, 0, 0.8f, 12, 9}, opaque);
         }},
        {"grown",
         [&](stage::Renderer& r, const stage::Texture& t) {
             r.drawTexture(t, kWhole, {2, 0, 0, 2, 4, 2}, opaque);
         }},
        {"turned by a degree",
         [&](stage::Renderer& r, const stage::Texture& t) {
             r.drawTexture(t, kWhole, turned(-1, 20.3f, 10.6f), opaque);
         }},
        {"a quarter turn",
         [&](stage::Renderer& r, const stage::Texture& t) {
             r.drawTexture(t, kWhole, turned(90, 40, 10), opaque);
         }},
        {"upside down",
         [&](stage::Renderer& r, const stage::Texture& t) {
             // The negative scale maps y to 40 - y, so the picture hangs down from 40 to 20.
             r.drawTexture(t, kWhole, {1, 0, 0, -1, 14, 40}, opaque);
         }},
        {"a part of the picture",
         [&](stage::Renderer& r, const stage::Texture& t) {
             r.drawTexture(t, {4, 2, 12, 10}, stage::AffineTransform::translation(30, 20), opaque);
         }},
        {"tinted and half transparent, twice over",
         [&](stage::Renderer& r, const stage::Texture& t) {
             // The first copy covers x 10 to 34 and y 10 to 30, the second x 20 to 44 and y 18 to
             // 38. Where they overlap the result depends on the tint, the alpha and the order of
             // the draws.
             r.drawTexture(t, kWhole, stage::AffineTransform::translation(10, 10), {255, 128, 64, 128});
             r.drawTexture(t, kWhole, stage::AffineTransform::translation(20, 18), {64, 255, 255, 200});
         }},
        {"rectangles over a picture",
         [&](stage::Renderer& r, const stage::Texture& t) {
             r.drawTexture(t, kWhole, stage::AffineTransform::translation(8, 8), opaque);
             r.fillRect({4, 4, 30, 20}, stage::AffineTransform::identity(), {0, 0, 0, 200});
             // The edges fall at 30.4 and 40.4 across and at 25.6 and 35.6 up, so both renderers
             // must settle partly covered pixels alike.
             r.fillRect({0, 0, 10, 10}, stage::AffineTransform::translation(30.4f, 25.6f),
                        {255, 255, 0, 255});
             // Alpha 0 over the whole frame: any red in the result means that a transparent fill
             // was not blended.
             r.fillRect({0, 0, 64, 48}, stage::AffineTransform::identity(), {255, 0, 0, 0});
         }},
        {"clipped",
         [&](stage::Renderer& r, const stage::Texture& t) {
             // Unscaled: the software renderer cuts a stretched picture at its own pixels' edges.
             r.pushClip({12, 10, 20, 14});
             r.drawTexture(t, kWhole, stage::AffineTransform::translation(4.5f, 2), opaque);
             // Reaches beyond the outer clip to the left, above and below. If just one renderer
             // let it replace the outer clip instead of cutting it down, the fill below would
             // differ from x 0 to 12.
             r.pushClip({0, 0, 18, 48});
             r.fillRect({0, 0, 64, 48}, stage::AffineTransform::identity(), {255, 255, 255, 100});
             r.popClip();
             r.popClip();
             // Lies outside both clips, so it shows only if the two pops gave the full frame back.
             r.fillRect({50, 0, 14, 8}, stage::AffineTransform::identity(), {0, 255, 0, 255});
         }},
    };
    for (const DrawCase& c : cases) {
        const std::vector<std::uint8_t> software = drawnInSoftware(c.draws);
        const std::vector<std::uint8_t> gl = drawnInGl(c.draws);
        // Has to stop the test: compare gets bare pointers with no buffer sizes, and an empty GL
        // frame would be read past its end.
        ASSERT_EQ(gl.size(), software.size()) << c.name;
        const frame_match::Match match = frame_match::compare(gl.data(), software.data(), kWidth, kHeight, 8);
        EXPECT_TRUE(frame_match::passes(match, {})) << c.name << ": " << frame_match::describe(match);
    }
}

// One frame's draws, given two textures, and the number of GL draw calls they may cost. Only the
// count is checked, so the quads can all lie on top of each other.
struct BatchCase {
    const char* name;
    std::function<void(stage::Renderer&, const stage::Texture&, const stage::Texture&)> draws;
    int drawCalls;
};

TEST(GlRendererTest, QuadsAreDrawnInOneCallUntilTheTextureOrTheClipChanges) {
    const stage::Color4B white{255, 255, 255, 255};
    const stage::AffineTransform at = stage::AffineTransform::translation(3, 4);
    const BatchCase cases[] = {
        {"nothing", [](stage::Renderer&, const stage::Texture&, const stage::Texture&) {}, 0},
        {"one picture many times",
         [&](stage::Renderer& r, const stage::Texture& a, const stage::Texture&) {
             // All 200 quads have to fit one batch; a quad buffer in the renderer holding fewer
             // would raise the count.
             for (int i = 0; i < 200; ++i) {
                 r.drawTexture(a, kWhole, at, white);
             }
         },
         1},
        {"two pictures by turns",
         [&](stage::Renderer& r, const stage::Texture& a, const stage::Texture& b) {
             // Draws overlap and must keep their order, so quads of the same texture cannot be
             // gathered across the other one: 5 rounds of 2 changes make 10 calls.
             for (int i = 0; i < 5; ++i) {
                 r.drawTexture(a, kWhole, at, white);
                 r.drawTexture(b, kWhole, at, white);
             }
         },
         10},
        {"rectangles between pictures",
         [&](stage::Renderer& r, const stage::Texture& a, const stage::Texture&) {
             // Three runs: the picture, both rectangles together, the picture again. Rectangles
             // share a batch with each other but not with a picture.
             r.drawTexture(a, kWhole, at, white);
             r.fillRect({0, 0, 4, 4}, at, white);
             r.fillRect({4, 4, 4, 4}, at, white);
             r.drawTexture(a, kWhole, at, white);
         },
         3},
        {"a clip in the middle",
         [&](stage::Renderer& r, const stage::Texture& a, const stage::Texture&) {
             // The texture stays the same, so the clip alone splits the batch: one call before it,
             // one for the two quads inside and one after the pop.
             r.drawTexture(a, kWhole, at, white);
             r.pushClip({0, 0, 10, 10});
             r.drawTexture(a, kWhole, at, white);
             r.drawTexture(a, kWhole, at, white);
             r.popClip();
             r.drawTexture(a, kWhole, at, white);
         },
         3},
        {"invisible draws",
         [&](stage::Renderer& r, const stage::Texture& a, const stage::Texture&) {
             // Fully transparent draws are dropped before they reach a batch, which is why the
             // count is 0 and not 2.
             r.drawTexture(a, kWhole, at, {255, 255, 255, 0});
             r.fillRect({0, 0, 4, 4}, at, {255, 255, 255, 0});
         },
         0},
    };
    GlSetup gl;
    ASSERT_NE(gl.backend, nullptr);
    auto pixels = patternPixels(24, 20);
    // Both textures hold equal pixels. The case that alternates them expects ten calls, so it is
    // the texture and not its content that splits a batch.
    stage::RefPtr<stage::Texture> a(stage::Texture::createWithPixels(24, 20, pixels.data(), "a"));
    stage::RefPtr<stage::Texture> b(stage::Texture::createWithPixels(24, 20, pixels.data(), "b"));
    for (const BatchCase& c : cases) {
        // One renderer serves all the cases, so its count must start afresh with each frame. It is
        // read after endFrame, when no quads are left waiting.
        gl.renderer().beginFrame(kWidth, kHeight, kClear);
        c.draws(gl.renderer(), *a, *b);
        gl.renderer().endFrame();
        EXPECT_EQ(gl.renderer().drawCallsLastFrame(), c.drawCalls) << c.name;
    }
}

// The colour at (x, y) of rgba (width wide, top row first), x from the left and y up from the bottom.
stage::Color4B pixelAt(const std::vector<std::uint8_t>& rgba, int width, int height, int x, int y) {
    // The rows are stored from the top, so y is turned over: at height 48, y 0 is row 47.
    const std::uint8_t* p = &rgba[static_cast<std::size_t>(((height - 1 - y) * width + x) * 4)];
    // Alpha is replaced by 255, so comparisons made with this look at the colour only.
    return {p[0], p[1], p[2], 255};
}

TEST(GlRendererTest, EveryPictureIsBackAfterTheContextIsLost) {
    GlSetup gl;
    ASSERT_NE(gl.backend, nullptr);
    auto pixels = patternPixels(24, 20);
    stage::RefPtr<stage::Texture> kept(stage::Texture::createWithPixels(24, 20, pixels.data(), "kept"));
    stage::RefPtr<stage::Texture> dropped(stage::Texture::createWithPixels(24, 20, pixels.data(), "dropped"));
    // Draws the same scene with a chosen second picture. All the textures here hold equal pixels,
    // so whichever is passed, the frames must agree byte for byte.
    auto frame = [&](const stage::Texture& second) {
        stage::GlRenderer& r = gl.renderer();
        r.beginFrame(kWidth, kHeight, kClear);
        r.drawTexture(*kept, kWhole, {2, 0, 0, 2, 2, 4}, {255, 255, 255, 255});
        r.fillRect({0, 0, 20, 10}, stage::AffineTransform::translation(40, 30), {200, 40, 10, 160});
        r.drawTexture(second, kWhole, stage::AffineTransform::translation(38, 2), {255, 255, 255, 255});
        r.endFrame();
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(r.readFrame(rgba));
        return rgba;
    };
    const std::vector<std::uint8_t> before = frame(*kept);

    // The old context goes with everything in it; a new one is current.
    gl.context.reset();
    // Comes after the context is gone and before any texture dies, so that the renderer knows its
    // GL names are void and does not try to delete them.
    gl.renderer().contextLost();
    dropped = nullptr; // dies while no context of the renderer's is current: it deletes nothing
    // The pool may still hold a reference from when the texture was made. Draining it here lets
    // the texture die before the new context exists; otherwise it could still be counted below.
    stage::ReleasePool::current().drain();
    gl.context = stage::EglPbuffer::create(kWidth, kHeight);
    ASSERT_NE(gl.context, nullptr);
    // Needs the new context to be there already, since the textures are made again in it.
    ASSERT_TRUE(gl.renderer().contextRestored());
    // Only kept is left; dropped died in between and must not be brought back.
    EXPECT_EQ(gl.renderer().textureCount(), 1u);
    EXPECT_EQ(frame(*kept), before);

    // A picture made after the loss draws as one made before it did.
    stage::RefPtr<stage::Texture> fresh(stage::Texture::createWithPixels(24, 20, pixels.data(), "fresh"));
    EXPECT_EQ(frame(*fresh), before);
}

TEST(GlRendererTest, ANewSurfaceSizeIsTheNextFramesViewport) {
    GlSetup gl(kWidth, kHeight);
    ASSERT_NE(gl.backend, nullptr);
    stage::GlRenderer& r = gl.renderer();
    // Each size differs from the one before, and all fit the 64x48 pbuffer. With a stale viewport
    // 64 wide, the middle of the 32 wide frame would land at x 32 instead of 16.
    for (const auto& [width, height] : {std::pair{kWidth, kHeight}, std::pair{32, 40}, std::pair{64, 20}}) {
        r.beginFrame(width, height, kClear);
        // The right half of the frame, whatever its size.
        r.fillRect({width / 2.0f, 0, width / 2.0f, static_cast<float>(height)},
                   stage::AffineTransform::identity(), {255, 0, 0, 255});
        r.endFrame();
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(r.readFrame(rgba));
        ASSERT_EQ(rgba.size(), static_cast<std::size_t>(width * height * 4));
        // The pixels on both sides of the middle in the top row, then the bottom right corner, pin
        // the viewport in both directions.
        EXPECT_EQ(pixelAt(rgba, width, height, width / 2 - 1, height - 1), kClear) << width << "x" << height;
        EXPECT_EQ(pixelAt(rgba, width, height, width / 2, height - 1), (stage::Color4B{255, 0, 0, 255}))
            << width << "x" << height;
        EXPECT_EQ(pixelAt(rgba, width, height, width - 1, 0), (stage::Color4B{255, 0, 0, 255}))
            << width << "x" << height;
    }
    // An empty side and a fractional one are refused. The last size is larger than the pbuffer,
    // but no frame is drawn after it is set.
    EXPECT_FALSE(gl.backend->setSurfaceSize({0, 10}));
    EXPECT_FALSE(gl.backend->setSurfaceSize({10.5f, 10}));
    EXPECT_TRUE(gl.backend->setSurfaceSize({1080, 2340}));
    EXPECT_EQ(gl.backend->frameSize().height, 2340);
}

TEST(GlRendererTest, APlacedFrameIsScaledIntoItsBoxAndTheRestIsBlack) {
    GlSetup gl(kWidth, kHeight);
    ASSERT_NE(gl.backend, nullptr);
    stage::GlRenderer& r = gl.renderer();
    // A 32x48 frame shown at half its size in the middle of the 64x48 surface: 16x24 at (24, 12).
    const stage::Rect box{24, 12, 16, 24};
    r.setPlacement(&box);
    r.beginFrame(32, 48, kClear);
    // Given in the frame's own units, it must be scaled and moved with the box: x 0 to 16 becomes
    // 24 to 32 on the surface. A scissor left at 0 to 16 would miss the box and no yellow would
    // appear.
    r.pushClip({0, 0, 16, 48}); // the frame's left half
    r.fillRect({0, 0, 32, 48}, stage::AffineTransform::identity(), {255, 255, 0, 255});
    r.popClip();
    r.endFrame();
    std::vector<std::uint8_t> surface(kWidth * kHeight * 4);
    // Read straight from GL because readFrame returns only the box, while the black around it has
    // to be checked too.
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, surface.data());
    auto at = [&](int x, int y) { // y up, as GL reads
        const std::uint8_t* p = &surface[static_cast<std::size_t>((y * kWidth + x) * 4)];
        return stage::Color4B{p[0], p[1], p[2], 255};
    };
    const stage::Color4B black{0, 0, 0, 255};
    const stage::Color4B yellow{255, 255, 0, 255};
    // These four lie just outside the box, one on each side. The next four are its corner pixels
    // and the two columns where the clip ends, 31 and 32.
    EXPECT_EQ(at(23, 20), black);
    EXPECT_EQ(at(40, 20), black);
    EXPECT_EQ(at(30, 11), black);
    EXPECT_EQ(at(30, 36), black);
    EXPECT_EQ(at(24, 12), yellow);
    EXPECT_EQ(at(31, 35), yellow);
    EXPECT_EQ(at(32, 12), kClear);
    EXPECT_EQ(at(39, 35), kClear);
    std::vector<std::uint8_t> read;
    ASSERT_TRUE(r.readFrame(read));
    EXPECT_EQ(read.size(), static_cast<std::size_t>(16 * 24 * 4)); // the frame as the surface shows it
}

} // namespace
