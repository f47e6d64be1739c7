/*
 * Checks the clip stack directly on a NullRenderer, with no director or scene. Each push narrows
 * the clip in force, each pop brings back the one before, and a null currentClip() means
 * unclipped.
 */
#include "stage/Renderer.h"
#include "stage/backend/null/NullBackend.h"

#include <gtest/gtest.h>

namespace {

TEST(RendererClipTest, ClipsNestByIntersectingAndUnwindInOrder) {
    stage::NullRenderer renderer;
    renderer.beginFrame(720, 1280, {});
    EXPECT_EQ(renderer.currentClip(), nullptr);
    renderer.pushClip({0, 0, 100, 100});
    renderer.pushClip({50, 60, 100, 100});
    ASSERT_NE(renderer.currentClip(), nullptr);
    // x runs from 50 to 100 and y from 60 to 100, where the outer clip ends, which leaves 50 by
    // 40.
    EXPECT_EQ(*renderer.currentClip(), stage::Rect(50, 60, 50, 40));
    renderer.pushClip({500, 500, 10, 10}); // apart from the clip in force: nothing shows
    const stage::Rect* apart = renderer.currentClip();
    ASSERT_NE(apart, nullptr);
    // No overlap gives a clip of zero size rather than null, since null would let everything show.
    EXPECT_EQ(apart->size, stage::Size(0, 0));
    renderer.popClip();
    renderer.popClip();
    EXPECT_EQ(*renderer.currentClip(), stage::Rect(0, 0, 100, 100));
    renderer.popClip();
    EXPECT_EQ(renderer.currentClip(), nullptr);
}

TEST(RendererClipTest, DrawsRecordTheClipInForceAndANewFrameStartsUnclipped) {
    stage::NullRenderer renderer;
    renderer.beginFrame(720, 1280, {});
    renderer.fillRect({0, 0, 10, 10}, {}, {});
    renderer.pushClip({5, 5, 20, 20});
    renderer.fillRect({0, 0, 10, 10}, {}, {});
    renderer.endFrame();
    ASSERT_EQ(renderer.lastFrame().size(), 2u);
    EXPECT_FALSE(renderer.lastFrame()[0].clipped);
    EXPECT_TRUE(renderer.lastFrame()[1].clipped);
    EXPECT_EQ(renderer.lastFrame()[1].clip, stage::Rect(5, 5, 20, 20));

    renderer.beginFrame(720, 1280, {}); // the frame above never popped its clip
    renderer.fillRect({0, 0, 10, 10}, {}, {});
    renderer.endFrame();
    // The clip left over from the earlier frame is gone without a pop, and the new draw was
    // recorded unclipped.
    EXPECT_EQ(renderer.currentClip(), nullptr);
    EXPECT_FALSE(renderer.lastFrame()[0].clipped);
}

} // namespace
