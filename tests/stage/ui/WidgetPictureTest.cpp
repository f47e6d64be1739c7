/*
 * Checks that a part drawn through the null renderer is recorded with its source rectangle,
 * placement and tint, and that an empty part records nothing.
 */
#include "stage/ui/WidgetPicture.h"

#include "UiTestSupport.h"

namespace {

using ui_test::UiFixture;

class WidgetPictureTest : public UiFixture {};

TEST_F(WidgetPictureTest, DrawsAPartStretchedOntoItsTargetTintedByColourAndOpacity) {
    stage::WidgetPicture picture;
    ASSERT_TRUE(picture.load("UI/demo/track.png"));
    EXPECT_EQ(picture.getSize(), stage::Size(200, 12));
    stage::Director::getInstance().getBackend().renderer().beginFrame(720, 1280, {});
    picture.drawPart(backend().nullRenderer(), stage::AffineTransform::translation(5, 5), {0, 0, 50, 12},
                     {10, 20, 100, 24}, 0.5f, {255, 0, 0});
    picture.drawPart(backend().nullRenderer(), {}, {0, 0, 0, 12}, {0, 0, 10, 10}, 1.0f,
                     {}); // nothing to draw
    backend().nullRenderer().endFrame();
    const std::vector<stage::DrawRecord>& frame = backend().nullRenderer().lastFrame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].sourceRect, stage::Rect(0, 0, 50, 12));
    // The 50 x 12 source doubles to 100 x 24, and the translation by (5, 5) moves the corner from
    // (10, 20) to (15, 25).
    EXPECT_EQ(frame[0].nodeToWindow.applyToRect({0, 0, 50, 12}), stage::Rect(15, 25, 100, 24));
    // Opacity 0.5 of 255 is 127.5, rounded up to 128.
    EXPECT_EQ(frame[0].color, (stage::Color4B{255, 0, 0, 128}));
}

} // namespace
