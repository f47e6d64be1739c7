#include "app/LoadingPicture.h"

#include "stage/Node.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "support/ScreenHarness.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using screen_test::ScreenHarness;

// The nodes without children under node, in drawing order: the caption, then the spinner.
void collectLeaves(stage::Node* node, std::vector<stage::Node*>& leaves) {
    for (stage::Node* child : node->getChildren()) {
        if (child->getChildren().empty()) {
            leaves.push_back(child);
        } else {
            collectLeaves(child, leaves);
        }
    }
}

// The background is stretched to any screen shape, but the caption and the spinner must not be:
// on a tablet or a tall phone a stretched "Loading" and an oval spinner are the first thing a
// player sees. Each must be drawn as at design size (a pure rotation, scale 1) at the point of the
// stretched picture where it belongs.
TEST(LoadingPictureTest, CaptionAndSpinnerKeepTheirShapeOnAnyScreen) {
    struct Case {
        const char* name;
        stage::Size area;
    };
    for (const Case& c : {Case{"design", {720, 1280}}, Case{"wide, with side bars", {960, 1280}},
                          Case{"tall", {720, 1560}}}) {
        SCOPED_TRACE(c.name);
        ScreenHarness harness;
        stage::Scene* scene = harness.run();
        stage::Sprite* picture = createLoadingPicture(c.area, c.area.height);
        ASSERT_NE(picture, nullptr);
        scene->addChild(picture);
        const stage::Size size = picture->getContentSize();
        ASSERT_GT(size.width, 0.0f);
        EXPECT_FLOAT_EQ(picture->getScaleX() * size.width, c.area.width);
        EXPECT_FLOAT_EQ(picture->getScaleY() * size.height, c.area.height);
        // Part of the way through the spinner's first quarter turn.
        harness.seconds(0.2f);

        std::vector<stage::Node*> leaves;
        collectLeaves(picture, leaves);
        ASSERT_EQ(leaves.size(), 2u);
        const stage::Vec2 places[] = {{size.width / 2, c.area.height / 4},
                                      {size.width / 2, c.area.height / 4 + 70}};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "caption" : "spinner");
            const stage::AffineTransform t = leaves[i]->nodeToWorldTransform();
            const stage::AffineTransform p = picture->nodeToWorldTransform();
            EXPECT_NEAR(t.a * t.a + t.b * t.b, 1.0f, 1e-4f); // each axis at scale 1
            EXPECT_NEAR(t.c * t.c + t.d * t.d, 1.0f, 1e-4f);
            EXPECT_NEAR(t.a * t.c + t.b * t.d, 0.0f, 1e-4f); // and at right angles
            const stage::Vec2 centre = leaves[i]->convertToWorldSpaceAR({0, 0});
            const stage::Vec2 place = p.apply(places[i]);
            EXPECT_NEAR(centre.x, place.x, 1e-3f);
            EXPECT_NEAR(centre.y, place.y, 1e-3f);
        }
    }
}

} // namespace
