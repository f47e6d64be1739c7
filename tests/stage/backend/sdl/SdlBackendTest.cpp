#include "stage/backend/sdl/SdlBackend.h"

#include "stage/ColorLayer.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rgba {
    int r, g, b, a;
};

// Sits in the same namespace as Rgba so that streaming a colour into a gtest failure finds it by
// argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Channels within tolerance of the expected colour (blending rounds differently per renderer).
::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance = 2) {
    // Alpha takes no part in the comparison: the fourth number of an expected colour only shows up
    // in the failure text.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

class SdlBackendTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 100;
    static constexpr int kHeight = 200;

    void SetUp() override { install(true); }
    void TearDown() override {
        // The screenshot test's sink captures locals of the test body by reference. They are gone
        // by now, so the sink must go before the reset below can log anything.
        stage::setLogSink({});
        stage::Director::getInstance().reset();
        // Only now: SDL's own threads read the environment while the backend lives, and changing it
        // under them crashes in getenv.
        for (const char* name : environmentSet_) {
            ::unsetenv(name);
        }
        // Only a test that called folder() has something to remove.
        if (!folder_.empty()) {
            fs::remove_all(folder_);
        }
    }

    void install(bool headless, stage::Size frame = {kWidth, kHeight}) {
        stage::Director& director = stage::Director::getInstance();
        director.reset();
        auto backend = stage::SdlBackend::create({frame, headless, "test"});
        ASSERT_NE(backend, nullptr);
        backend_ = backend.get();
        director.setBackend(std::move(backend));
        director.setDesignResolutionSize(frame.width, frame.height, stage::ResolutionPolicy::FixedWidth);
        director.setClearColor({0, 0, 255, 255});
        scene_ = stage::Scene::create();
        director.runWithScene(scene_);
    }

    // Runs one step of the main loop with no time passing, then copies the result into frame_,
    // overwriting the frame before it. The size must be 100 * 200 * 4 = 80000 bytes, or the index
    // in at() would be wrong.
    void drawFrame() {
        stage::Director::getInstance().mainLoopWithDelta(0.0f);
        ASSERT_TRUE(backend_->readLastFrame(frame_));
        ASSERT_EQ(frame_.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
    }

    // A window of SDL's off-screen video driver, drawn in software as on a machine without a GPU.
    void installWindow(stage::Size frame) {
        const char* const settings[][2] = {{"SDL_VIDEODRIVER", "offscreen"},
                                           {"SDL_RENDER_DRIVER", "software"},
                                           {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
                                           {"SDL_AUDIODRIVER", "dummy"}};
        // The headless backend of SetUp goes first: its SDL threads must not see the environment
        // change.
        stage::Director::getInstance().reset();
        for (const auto& setting : settings) {
            ::setenv(setting[0], setting[1], 1);
            environmentSet_.push_back(setting[0]);
        }
        install(false, frame);
    }

    // The frame's pixel at (x, y) with y up from the bottom row, as the scene sees it.
    Rgba at(int x, int y) const {
        // Rows are stored top first, so y is flipped: (10, 20) lies in row 179 and starts at byte
        // (179 * 100 + 10) * 4 = 71640.
        std::size_t i = static_cast<std::size_t>(((kHeight - 1 - y) * kWidth + x) * 4);
        return {frame_[i], frame_[i + 1], frame_[i + 2], frame_[i + 3]};
    }

    // An 8x8 picture of four 4x4 quadrants: red and green on top, blue and white below.
    static stage::Texture* quadrants() {
        const std::uint8_t colours[4][4] = {
            {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Integer division picks the quadrant: x = 5, y = 2 gives 0 * 2 + 1, green; x = 1,
                // y = 6 gives 1 * 2 + 0, blue. Here y runs down, as the pixel rows do.
                const std::uint8_t* c = colours[(y / 4) * 2 + x / 4];
                rgba.insert(rgba.end(), c, c + 4);
            }
        }
        return stage::Texture::createWithPixels(8, 8, rgba.data(), "quadrants");
    }

    // White leaves a tint unchanged, so the pixel drawn shows the sprite's colour and opacity
    // alone.
    static stage::Texture* whitePixel() {
        const std::uint8_t rgba[4] = {255, 255, 255, 255};
        return stage::Texture::createWithPixels(1, 1, rgba, "white");
    }

    // Made on first use and named after the running test, so tests that write files don't share a
    // folder. TearDown deletes it with all it holds.
    fs::path folder() {
        if (folder_.empty()) {
            folder_ =
                fs::temp_directory_path() /
                ("stage-sdl-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
            fs::create_directories(folder_);
        }
        return folder_;
    }

    stage::SdlBackend* backend_ = nullptr;
    stage::Scene* scene_ = nullptr;
    std::vector<std::uint8_t> frame_;
    fs::path folder_;
    std::vector<const char*> environmentSet_; // variables to unset once SDL is shut down
};

TEST_F(SdlBackendTest, RectanglesLandWhereTheSceneSaysWithYUp) {
    stage::ColorLayer* low = stage::ColorLayer::create({255, 0, 0, 255}, 30, 10);
    low->setPosition(10, 20);
    stage::ColorLayer* top = stage::ColorLayer::create({0, 255, 0, 255}, kWidth, 10);
    top->setPosition(0, kHeight - 10);
    scene_->addChild(low);
    scene_->addChild(top);
    drawFrame();

    // The layer covers pixels 10 to 39 across and 20 to 29 up. Two opposite corners must be red,
    // and the pixels just past each of the four sides must still show the clear colour.
    EXPECT_TRUE(near(at(10, 20), kRed));
    EXPECT_TRUE(near(at(39, 29), kRed));
    EXPECT_TRUE(near(at(9, 25), kBlue));
    EXPECT_TRUE(near(at(40, 25), kBlue));
    EXPECT_TRUE(near(at(15, 30), kBlue));
    EXPECT_TRUE(near(at(15, 19), kBlue));
    // The top of the scene is the first row of the picture.
    EXPECT_TRUE(near(at(50, kHeight - 1), kGreen));
    EXPECT_TRUE(near(at(50, kHeight - 11), kBlue));
    // Reads the buffer directly, so the row order is checked without the flip in at().
    EXPECT_EQ(frame_[1], 255); // row 0, first pixel: green
}

TEST_F(SdlBackendTest, TexturesKeepTheirTopRowUpAndFollowTheTransform) {
    stage::Sprite* sprite = stage::Sprite::createWithTexture(quadrants());
    sprite->setScale(5); // 40 x 40, centred on (50, 100)
    sprite->setPosition(50, 100);
    scene_->addChild(sprite);

    struct Case {
        const char* name;
        float rotation;
        bool flipX;
        float scaleY;
        Rgba topLeft, topRight, bottomLeft, bottomRight;
    };
    // Colours are listed as seen on the frame. A positive rotation is clockwise, so at 90 degrees
    // the blue bottom left moves to the top left. The flip applies before the turn: mirrored, the
    // bottom left is white, and the turn then carries it to the top left.
    const Case cases[] = {
        {"plain", 0, false, 5, kRed, kGreen, kBlue, kWhite},
        {"quarter turn clockwise", 90, false, 5, kBlue, kRed, kWhite, kGreen},
        {"half turn", 180, false, 5, kWhite, kBlue, kGreen, kRed},
        {"mirrored", 0, true, 5, kGreen, kRed, kWhite, kBlue},
        {"upside down by scale", 0, false, -5, kBlue, kWhite, kRed, kGreen},
        {"mirrored and turned", 90, true, 5, kWhite, kGreen, kBlue, kRed},
    };
    // One sprite serves all cases, so each case sets all three properties again and inherits
    // nothing from the one before.
    for (const Case& c : cases) {
        sprite->setRotation(c.rotation);
        sprite->setFlipX(c.flipX);
        sprite->setScaleY(c.scaleY);
        drawFrame();
        // The four samples lie 10 pixels from the centre both ways, in the middle of the 20 x 20
        // quadrants and far from edges that filtering could blur.
        EXPECT_TRUE(near(at(40, 110), c.topLeft)) << c.name;
        EXPECT_TRUE(near(at(60, 110), c.topRight)) << c.name;
        EXPECT_TRUE(near(at(40, 90), c.bottomLeft)) << c.name;
        EXPECT_TRUE(near(at(60, 90), c.bottomRight)) << c.name;
        EXPECT_TRUE(near(at(50, 125), kBlue)) << c.name; // outside the picture: the clear colour
    }
}

TEST_F(SdlBackendTest, SkewedPicturesAreDrawnToo) {
    // A turned child of a stretched parent is a parallelogram, which no rotated copy can draw.
    stage::Node* stretched = stage::Node::create();
    stretched->setScaleX(2);
    stretched->setPosition(50, 100);
    scene_->addChild(stretched);
    stage::Sprite* sprite = stage::Sprite::createWithTexture(quadrants());
    sprite->setScale(2.5f); // 20 x 20 before the stretch
    sprite->setRotation(45);
    stretched->addChild(sprite);
    drawFrame();

    // The quadrant centres in the sprite's units, carried through the same transform.
    stage::AffineTransform toFrame = sprite->nodeToWorldTransform();
    // Local points are in texture pixels with y up. Red's centre (2, 6) is (-2, 2) from the
    // middle, (-5, 5) after scaling, about (0, 7.1) after the turn, and so lands near (50, 107).
    const struct {
        stage::Vec2 local;
        Rgba colour;
    } samples[] = {{{2, 6}, kRed}, {{6, 6}, kGreen}, {{2, 2}, kBlue}, {{6, 2}, kWhite}};
    for (const auto& sample : samples) {
        stage::Vec2 p = toFrame.apply(sample.local);
        EXPECT_TRUE(near(at(static_cast<int>(p.x), static_cast<int>(p.y)), sample.colour))
            << "at (" << p.x << ", " << p.y << ")";
    }
}

TEST_F(SdlBackendTest, DesignUnitsAreScaledToTheFrame) {
    // Twice the design size on the same frame: two units make one pixel, while the frame read back
    // stays 100 x 200.
    stage::Director::getInstance().setDesignResolutionSize(2 * kWidth, 2 * kHeight,
                                                           stage::ResolutionPolicy::FixedWidth);
    stage::ColorLayer* layer = stage::ColorLayer::create({255, 0, 0, 255}, 60, 20);
    layer->setPosition(20, 40); // frame pixels (10, 20) to (40, 30)
    scene_->addChild(layer);
    drawFrame();
    EXPECT_TRUE(near(at(11, 21), kRed));
    EXPECT_TRUE(near(at(38, 28), kRed));
    EXPECT_TRUE(near(at(42, 25), kBlue));
    EXPECT_TRUE(near(at(25, 32), kBlue));
}

TEST_F(SdlBackendTest, ColourAndOpacityTintAndBlend) {
    // On black a blend is just the colour times its opacity, which keeps the expected numbers
    // simple.
    stage::Director::getInstance().setClearColor({0, 0, 0, 255});
    stage::Sprite* tinted = stage::Sprite::createWithTexture(whitePixel());
    tinted->setScale(20);
    tinted->setPosition(20, 20);
    tinted->setColor({255, 0, 0});
    tinted->setOpacity(128);
    stage::ColorLayer* under = stage::ColorLayer::create({255, 0, 0, 255}, 20, 20);
    under->setPosition(60, 60);
    stage::ColorLayer* over = stage::ColorLayer::create({0, 255, 0, 128}, 20, 20);
    over->setPosition(60, 60);
    scene_->addChild(tinted);
    scene_->addChild(under);
    scene_->addChild(over);
    drawFrame();

    // 255 * 128 / 255 = 128 of red over black.
    EXPECT_TRUE(near(at(20, 20), {128, 0, 0, 255}));
    // The half-opaque green was added last and so lies on top: it gives 128 of green and lets 255
    // - 128 = 127 of the red through.
    EXPECT_TRUE(near(at(70, 70), {127, 128, 0, 255}));
}

TEST_F(SdlBackendTest, TheScreenshotIsTheLastFrameAsAPng) {
    std::string path = (folder() / "shot.png").string();
    std::vector<std::string> warnings;
    stage::setLogSink([&](stage::LogLevel level, const std::string&, const std::string& message) {
        if (level >= stage::LogLevel::Warning) {
            warnings.push_back(message);
        }
    });
    EXPECT_FALSE(backend_->saveScreenshot(path)); // nothing drawn yet
    // A refused save must log exactly one warning, and that warning must name the path.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path), std::string::npos);

    stage::Sprite* sprite = stage::Sprite::createWithTexture(quadrants());
    sprite->setScale(5);
    sprite->setRotation(30);
    sprite->setPosition(30, 150);
    scene_->addChild(sprite);
    drawFrame();
    // Copied because the replay below draws into frame_ again.
    std::vector<std::uint8_t> drawn = frame_;
    ASSERT_TRUE(backend_->saveScreenshot(path));

    std::ifstream png(path, std::ios::binary);
    // The first 24 bytes of a PNG hold the 8-byte signature, the length and type of the header
    // chunk, then width and height at offsets 16 and 20.
    std::string head(24, '\0');
    png.read(head.data(), 24);
    ASSERT_EQ(head.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // PNG stores numbers with the highest byte first. The casts matter where char is signed: the
    // height 200 would otherwise read as -56 and fill the upper bits with ones.
    auto bigEndian = [&](std::size_t at) {
        return (static_cast<unsigned char>(head[at]) << 24) |
               (static_cast<unsigned char>(head[at + 1]) << 16) |
               (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), static_cast<unsigned>(kWidth));
    EXPECT_EQ(bigEndian(20), static_cast<unsigned>(kHeight));

    // Shown again pixel for pixel, the picture gives back the frame it was taken from.
    scene_->removeAllChildren();
    stage::Sprite* replay = stage::Sprite::create(path);
    ASSERT_NE(replay, nullptr);
    // Anchored at its bottom left corner, the 100 x 200 picture covers the frame one to one, so
    // nothing is resampled.
    replay->setAnchorPoint({0, 0});
    scene_->addChild(replay);
    // With black behind it, the blue background can only come from the saved picture. That allows
    // the exact comparison below, with no tolerance.
    stage::Director::getInstance().setClearColor({0, 0, 0, 255});
    drawFrame();
    EXPECT_EQ(frame_, drawn);

    warnings.clear();
    EXPECT_FALSE(backend_->saveScreenshot((folder() / "no-such-folder" / "shot.png").string()));
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SdlBackendTest, TexturesMayOutliveTheBackend) {
    // The reference keeps the texture alive through the reset. TearDown resets the Director a
    // second time, so a repeated reset has to be harmless.
    stage::RefPtr<stage::Texture> kept(quadrants());
    stage::Director::getInstance().reset(); // the renderer, and every SDL texture with it, is gone
    EXPECT_EQ(kept->getPixelsWide(), 8);
    kept = nullptr; // must not touch the destroyed renderer
}

TEST_F(SdlBackendTest, AWindowShowsTheFrameAndReadsItBack) {
    // SDL's off-screen video driver gives a real window path without a display. Software drawing
    // keeps Mesa (and its leaks at exit) out of the test.
    installWindow({kWidth, kHeight});
    ASSERT_FALSE(backend_->isHeadless());
    EXPECT_EQ(backend_->frameSize(), stage::Size(kWidth, kHeight));

    stage::ColorLayer* low = stage::ColorLayer::create({255, 0, 0, 255}, 30, 10);
    low->setPosition(10, 20);
    scene_->addChild(low);
    drawFrame();
    EXPECT_TRUE(near(at(15, 25), kRed));
    EXPECT_TRUE(near(at(15, 35), kBlue));
}

TEST_F(SdlBackendTest, APictureAddedAmongOthersRedrawsOnlyWhereItAndWhatChangedLie) {
    // A row of squares down the left, one that moves at the end of the draws; then a square is
    // added among the first ones. The draws after the new one are the same as before, only later in
    // the frame: they must not count as changed.
    std::vector<stage::ColorLayer*> squares;
    for (int i = 0; i < 8; ++i) {
        stage::ColorLayer* square = stage::ColorLayer::create({255, 0, 0, 255}, 20, 20);
        square->setPosition(4, 4 + 24 * i);
        scene_->addChild(square, i * 2);
        squares.push_back(square);
    }
    stage::ColorLayer* moving = stage::ColorLayer::create({0, 255, 0, 255}, 8, 8);
    moving->setPosition(80, 10);
    scene_->addChild(moving, 100);
    stage::SdlRenderer& renderer = static_cast<stage::SdlRenderer&>(backend_->renderer());
    drawFrame();
    drawFrame();
    ASSERT_EQ(renderer.pixelsDrawnLastFrame(), 0); // nothing changed

    stage::ColorLayer* added = stage::ColorLayer::create({255, 255, 255, 255}, 8, 8);
    added->setPosition(40, 100);
    scene_->addChild(added, 3); // drawn after the second square
    moving->setPosition(80, 30);
    drawFrame();
    EXPECT_GT(renderer.pixelsDrawnLastFrame(), 0);
    EXPECT_LT(renderer.pixelsDrawnLastFrame(), kWidth * kHeight / 8);
    EXPECT_TRUE(near(at(44, 104), kWhite));
    EXPECT_TRUE(near(at(84, 34), kGreen));
    EXPECT_TRUE(near(at(84, 14), kBlue));

    // And one gone, with another added elsewhere in the same frame.
    squares[5]->removeFromParent();
    stage::ColorLayer* late = stage::ColorLayer::create({0, 255, 0, 255}, 8, 8);
    late->setPosition(60, 150);
    scene_->addChild(late, 50);
    drawFrame();
    EXPECT_LT(renderer.pixelsDrawnLastFrame(), kWidth * kHeight / 8);
    const std::vector<std::uint8_t> reused = frame_;
    renderer.setMode(stage::SdlRenderer::Mode::Plain);
    drawFrame();
    EXPECT_EQ(frame_, reused);
    EXPECT_TRUE(near(at(8, 4 + 24 * 5 + 4), kBlue));
    EXPECT_TRUE(near(at(8, 4 + 24 * 4 + 4), kRed));
}

TEST_F(SdlBackendTest, AWindowCopiesTheStillBottomDrawsUntilOneOfThemChanges) {
    // In a window, a backdrop and a veil over it stand still while a square moves over them: once
    // they have stood still long enough, the regions start from a copy of them. When the veil
    // changes, the copy must go, or the frame would show the old veil.
    installWindow({kWidth, kHeight});
    stage::ColorLayer* backdrop = stage::ColorLayer::create({200, 40, 40, 255}, kWidth, kHeight);
    scene_->addChild(backdrop, 0);
    stage::ColorLayer* veil = stage::ColorLayer::create({0, 0, 0, 96}, kWidth, kHeight);
    scene_->addChild(veil, 1);
    stage::ColorLayer* moving = stage::ColorLayer::create({0, 255, 0, 160}, 8, 8);
    scene_->addChild(moving, 2);
    stage::SdlRenderer& renderer = static_cast<stage::SdlRenderer&>(backend_->renderer());
    for (int frame = 0; frame < 40; ++frame) {
        moving->setPosition(10 + 2 * frame, 20 + 3 * frame);
        drawFrame();
    }
    EXPECT_EQ(renderer.stillDraws(), 2u);
    EXPECT_LT(renderer.pixelsDrawnLastFrame(), kWidth * kHeight / 8);
    const Rgba veiled = at(5, 5);
    // As the same frame drawn whole from nothing, without the copy, has it.
    const std::vector<std::uint8_t> reused = frame_;
    renderer.invalidate();
    drawFrame();
    EXPECT_EQ(frame_, reused);
    for (int frame = 0; frame < 40; ++frame) {
        moving->setPosition(90 - 2 * frame, 150 - 3 * frame);
        drawFrame();
    }
    ASSERT_EQ(renderer.stillDraws(), 2u);

    veil->setOpacity(200);
    moving->setPosition(50, 50);
    drawFrame();
    EXPECT_EQ(renderer.stillDraws(), 0u);
    EXPECT_LT(at(5, 5).r, veiled.r - 40); // the darker veil
    const std::vector<std::uint8_t> changed = frame_;
    renderer.invalidate();
    drawFrame();
    EXPECT_EQ(frame_, changed);
}

TEST_F(SdlBackendTest, AWindowSmallerThanTheFrameDrawsItAtItsScaleAndRedrawsWhatMoved) {
    // Too tall for the off-screen driver's display: the window is a fraction of the frame, and the
    // frame is drawn into it at that scale.
    constexpr float kFrameWidth = 400;
    constexpr float kFrameHeight = 2400;
    installWindow({kFrameWidth, kFrameHeight});
    stage::ColorLayer* block = stage::ColorLayer::create({255, 0, 0, 255}, 200, 400);
    block->setPosition(100, 400);
    scene_->addChild(block);
    stage::SdlRenderer& renderer = static_cast<stage::SdlRenderer&>(backend_->renderer());
    std::vector<std::uint8_t> picture;
    auto draw = [&] {
        stage::Director::getInstance().mainLoopWithDelta(0.0f);
        ASSERT_TRUE(backend_->readLastFrame(picture));
    };
    draw();
    const int width = renderer.pictureWidth();
    const int height = renderer.pictureHeight();
    ASSERT_LT(width, kFrameWidth);
    ASSERT_EQ(picture.size(), static_cast<std::size_t>(width * height * 4));
    const float scale = static_cast<float>(width) / kFrameWidth;
    EXPECT_NEAR(static_cast<float>(height) / kFrameHeight, scale, 0.01f);
    // The picture's pixel under the frame's point (x, y), y up.
    auto at = [&](float x, float y) {
        const int px = static_cast<int>(x * scale);
        const int py = height - 1 - static_cast<int>(y * scale);
        const std::size_t i =
            (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)) *
            4;
        return Rgba{picture[i], picture[i + 1], picture[i + 2], picture[i + 3]};
    };
    EXPECT_TRUE(near(at(200, 600), kRed));
    EXPECT_TRUE(near(at(200, 200), kBlue));
    EXPECT_TRUE(near(at(350, 2300), kBlue));

    // Only the changed part is drawn again: the old place is cleared, the new one filled.
    block->setPosition(150, 1800);
    draw();
    EXPECT_GT(renderer.pixelsDrawnLastFrame(), 0);
    EXPECT_LT(renderer.pixelsDrawnLastFrame(), static_cast<long>(width) * height);
    EXPECT_TRUE(near(at(200, 600), kBlue));
    EXPECT_TRUE(near(at(250, 2000), kRed));
    // As the frame drawn whole from nothing has it.
    std::vector<std::uint8_t> reused = picture;
    renderer.invalidate();
    draw();
    EXPECT_EQ(picture, reused);
}

// Needs no fixture: a width of zero and a height of 100000 must each make create() return null
// instead of a backend.
TEST(SdlBackendOptionsTest, AnImpossibleScreenIsRefused) {
    EXPECT_EQ(stage::SdlBackend::create({{0, 100}, true, "test"}), nullptr);
    EXPECT_EQ(stage::SdlBackend::create({{100, 100000}, true, "test"}), nullptr);
}

} // namespace
