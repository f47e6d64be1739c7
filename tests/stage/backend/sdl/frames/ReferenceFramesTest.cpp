// Real screens of the game must look as they did before the renderer learnt to reuse pixels: each
// is drawn as the game runs and compared pixel by pixel with a picture the plain renderer drew of
// the same frame. The screens are emulated at 360x640, where every picture is stretched and the
// references stay small. To draw the references again (after a deliberate change of the pictures),
// run the test with QUELLMOOR_WRITE_FRAMES set to the folder to write them to.

#include "support/DrawnScreens.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <string>
#include <vector>

namespace {

using draw_test::DrawnScreen;
using draw_test::Screen;

// A rounding of a blend by a few levels passes; a picture moved, missing or left behind does not.
constexpr int kTolerance = 4;
// Pixels allowed past the tolerance, for the odd edge pixel a filter rounds the other way.
constexpr long kStrayPixels = 8;

const std::string kReferenceDir = QUELLMOOR_SOURCE_DIR "/tests/stage/backend/sdl/frames/";

class ReferenceFramesTest : public ::testing::TestWithParam<Screen> {};

TEST_P(ReferenceFramesTest, ScreenLooksAsTheReferenceShowsIt) {
    DrawnScreen screen(GetParam(), stage::Size{360, 640});
    ASSERT_TRUE(screen.ok());
    std::vector<std::uint8_t> drawn;
    ASSERT_TRUE(screen.renderer().readLastFrame(drawn));
    const int width = screen.renderer().width();
    const int height = screen.renderer().height();
    const std::string name = std::string(draw_test::screenName(GetParam())) + ".png";
    if (const char* folder = std::getenv("QUELLMOOR_WRITE_FRAMES")) {
        const std::string path = std::string(folder) + "/" + name;
        ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, drawn.data(), width * 4), 0) << path;
        GTEST_SKIP() << "wrote " << path;
    }
    int refWidth = 0;
    int refHeight = 0;
    int channels = 0;
    stbi_uc* reference = stbi_load((kReferenceDir + name).c_str(), &refWidth, &refHeight, &channels, 4);
    ASSERT_NE(reference, nullptr) << kReferenceDir + name << ": " << stbi_failure_reason();
    ASSERT_EQ(refWidth, width);
    ASSERT_EQ(refHeight, height);
    int largest = 0;
    long stray = 0;
    for (std::size_t i = 0; i < drawn.size(); i += 4) {
        int off = 0;
        for (std::size_t c = 0; c < 3; ++c) { // the screen is opaque: alpha is no part of the picture
            off = std::max(off, std::abs(int(drawn[i + c]) - int(reference[i + c])));
        }
        largest = std::max(largest, off);
        stray += off > kTolerance;
    }
    stbi_image_free(reference);
    EXPECT_LE(stray, kStrayPixels) << name << ": largest difference " << largest;
}

INSTANTIATE_TEST_SUITE_P(Screens, ReferenceFramesTest,
                         ::testing::Values(Screen::Level, Screen::Map, Screen::Dialog),
                         [](const ::testing::TestParamInfo<Screen>& param) {
                             return std::string(draw_test::screenName(param.param));
                         });

} // namespace
