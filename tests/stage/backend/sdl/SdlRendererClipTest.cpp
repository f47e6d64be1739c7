#include "stage/Director.h"
#include "stage/Renderer.h"
#include "stage/Texture.h"
#include "stage/backend/sdl/SdlBackend.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Frames of 100 x 200 pixels drawn straight through the SDL renderer.
class SdlRendererClipTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 100;
    static constexpr int kHeight = 200;

    void SetUp() override {
        auto backend = stage::SdlBackend::create({{kWidth, kHeight}, true, "test"});
        ASSERT_NE(backend, nullptr);
        backend_ = backend.get();
        stage::Director::getInstance().setBackend(std::move(backend));
    }
    void TearDown() override { stage::Director::getInstance().reset(); }

    // The red channel at (x, y), y up from the bottom row.
    int redAt(int x, int y) const {
        return frame_[static_cast<std::size_t>(((kHeight - 1 - y) * kWidth + x) * 4)];
    }

    stage::SdlBackend* backend_ = nullptr;
    std::vector<std::uint8_t> frame_;
};

TEST_F(SdlRendererClipTest, RectanglesAndPicturesStopAtTheClipAndTheNextFrameIsWhole) {
    // A picture at its own size: SDL cuts stretched pictures at their own pixels' edges.
    const std::vector<std::uint8_t> white(100 * 130 * 4, 255);
    stage::Texture* picture = stage::Texture::createWithPixels(100, 130, white.data(), "white");
    ASSERT_NE(picture, nullptr);
    stage::Renderer& renderer = backend_->renderer();
    const stage::Color4B red{255, 0, 0, 255};

    renderer.beginFrame(kWidth, kHeight, {0, 0, 0, 255});
    renderer.pushClip({20, 40, 30, 60}); // pixels 20..49 across, 40..99 up
    renderer.fillRect({0, 0, 100, 70}, {}, red);
    renderer.pushClip({0, 120, 100, 80}); // apart from the clip in force: the picture shows nowhere
    renderer.drawTexture(*picture, {0, 0, 100, 130}, {}, red);
    renderer.popClip();
    renderer.drawTexture(*picture, {0, 0, 100, 130}, stage::AffineTransform::translation(0, 70), red);
    renderer.popClip();
    renderer.endFrame();
    ASSERT_TRUE(backend_->readLastFrame(frame_));
    EXPECT_EQ(redAt(20, 40), 255);
    EXPECT_EQ(redAt(49, 99), 255);
    EXPECT_EQ(redAt(19, 50), 0);
    EXPECT_EQ(redAt(50, 50), 0);
    EXPECT_EQ(redAt(30, 39), 0);
    EXPECT_EQ(redAt(30, 85), 255); // the picture, inside the clip
    EXPECT_EQ(redAt(60, 85), 0);   // and beside it
    EXPECT_EQ(redAt(30, 100), 0);  // and above it
    EXPECT_EQ(redAt(30, 150), 0);

    renderer.beginFrame(kWidth, kHeight, {0, 0, 0, 255});
    renderer.fillRect({0, 0, 100, 200}, {}, red);
    renderer.endFrame();
    ASSERT_TRUE(backend_->readLastFrame(frame_));
    EXPECT_EQ(redAt(0, 0), 255);
    EXPECT_EQ(redAt(99, 199), 255);
}

} // namespace
