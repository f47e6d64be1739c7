// The SDL renderer's reuse of unchanged pixels must not change a single picture: real screens of the
// game are drawn as the game runs (only the changed regions drawn again) and then, from the same
// state, whole through the plain path, and both frames are compared pixel by pixel.

#include "support/DrawnScreens.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

using draw_test::DrawnScreen;
using draw_test::Screen;

// SDL's plain blit and its general copy may round a blend differently by a level or two; anything
// more is a picture drawn wrongly.
constexpr int kTolerance = 3;

struct Difference {
    int largest = 0;
    long pixels = 0; // pixels off by more than the tolerance
};

Difference compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Difference difference;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int largest = 0;
        for (std::size_t c = 0; c < 3; ++c) { // a screen is opaque: alpha is no part of the picture
            largest = std::max(largest, std::abs(int(a[i + c]) - int(b[i + c])));
        }
        difference.largest = std::max(difference.largest, largest);
        difference.pixels += largest > kTolerance;
    }
    return difference;
}

struct Case {
    Screen screen;
    stage::Size frame;
};

class DrawingReuseTest : public ::testing::TestWithParam<Case> {};

TEST_P(DrawingReuseTest, FramesDrawnFromWhatChangedMatchFramesDrawnWhole) {
    DrawnScreen screen(GetParam().screen, GetParam().frame);
    ASSERT_TRUE(screen.ok());
    stage::SdlRenderer& renderer = screen.renderer();
    stage::Director& director = stage::Director::getInstance();
    const long whole = static_cast<long>(renderer.width()) * renderer.height();
    long partialFrames = 0;
    std::vector<std::uint8_t> reused;
    std::vector<std::uint8_t> plain;
    for (int round = 0; round < 4; ++round) {
        for (int frame = 0; frame < 8; ++frame) {
            DrawnScreen::frames(1);
            partialFrames += renderer.pixelsDrawnLastFrame() < whole;
        }
        ASSERT_TRUE(renderer.readLastFrame(reused));
        renderer.setMode(stage::SdlRenderer::Mode::Plain);
        director.drawFrame();
        ASSERT_TRUE(renderer.readLastFrame(plain));
        renderer.setMode(stage::SdlRenderer::Mode::Reuse);
        const Difference difference = compare(reused, plain);
        EXPECT_EQ(difference.pixels, 0) << "round " << round << ": largest difference " << difference.largest;
    }
    // Most frames changed a part of the screen or nothing: the reuse was at work.
    EXPECT_GT(partialFrames, 16);
}

INSTANTIATE_TEST_SUITE_P(Screens, DrawingReuseTest,
                         ::testing::Values(Case{Screen::Level, {720, 1280}}, Case{Screen::Map, {720, 1280}},
                                           Case{Screen::Dialog, {720, 1280}},
                                           Case{Screen::Level, {1080, 1920}},
                                           // The background too large to keep stretched: drawn
                                           // from its picture wherever a region needs it.
                                           Case{Screen::Level, {1536, 2048}}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(draw_test::screenName(param.param.screen)) +
                                    std::to_string(static_cast<int>(param.param.frame.width));
                         });

} // namespace
