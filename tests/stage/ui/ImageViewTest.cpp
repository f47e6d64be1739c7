/*
 * Checks that an image widget takes the size of its picture and draws it, and that a missing file
 * fails with a log line while an empty name succeeds.
 */
#include "stage/ui/ImageView.h"

#include "UiTestSupport.h"

namespace {

using ui_test::UiFixture;

class ImageViewTest : public UiFixture {};

TEST_F(ImageViewTest, TakesThePicturesSizeAndAMissingPictureShowsNothing) {
    stage::ImageView* image = stage::ImageView::create("UI/demo/icon.png");
    EXPECT_EQ(image->getContentSize(), stage::Size(64, 64));
    EXPECT_EQ(image->getPicture(), "UI/demo/icon.png");
    EXPECT_FALSE(image->isTouchEnabled());
    scene->addChild(image);
    EXPECT_TRUE(image->loadPicture("UI/demo/thumb.png"));
    EXPECT_EQ(image->getContentSize(), stage::Size(24, 24));
    runFrames(1);
    // The image is all this scene draws, so a single record shows that the thumbnail replaced the
    // icon instead of joining it.
    ASSERT_EQ(backend().nullRenderer().lastFrame().size(), 1u);
    EXPECT_EQ(backend().nullRenderer().lastFrame()[0].textureName(), "UI/demo/thumb.png");

    logs.clear();
    EXPECT_FALSE(image->loadPicture("UI/demo/missing.png"));
    EXPECT_FALSE(logs.empty()); // the texture cache names the file
    runFrames(1);
    EXPECT_TRUE(backend().nullRenderer().lastFrame().empty());
    EXPECT_TRUE(image->loadPicture("")); // nothing asked, nothing shown
}

} // namespace
