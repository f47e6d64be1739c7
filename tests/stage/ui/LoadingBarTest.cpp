/*
 * Draws the loading bar of the example layout on the null renderer and compares the window area of
 * its picture with the percent and the direction set. Each change needs a frame to run before the
 * draw records show it.
 */
#include "stage/ui/LoadingBar.h"

#include "UiTestSupport.h"

namespace {

using ui_test::UiFixture;

class LoadingBarTest : public UiFixture {
protected:
    /// Where the bar's picture was drawn last frame (empty when it was not).
    std::vector<stage::Rect> barAreas() {
        std::vector<stage::Rect> areas;
        for (const stage::DrawRecord& r : backend().nullRenderer().lastFrame()) {
            if (r.textureName() == "UI/demo/bar.png") {
                areas.push_back(r.nodeToWindow.applyToRect({{0, 0}, r.sourceRect.size}));
            }
        }
        return areas;
    }
};

TEST_F(LoadingBarTest, ShowsThePartThePercentCoversFromEitherEdge) {
    stage::TouchGroup* group = exampleOnStage();
    auto* bar = dynamic_cast<stage::LoadingBar*>(group->findWidgetByName("main_progress_bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), stage::Size(300, 20)); // centred at (360, 630): 210 to 510
    struct Case {
        stage::LoadingBarDirection direction;
        int percent;
        float minX, maxX;
    };
    // 40 % of 300 is 120: from the left edge that is 210 to 330, from the right edge 390 to 510.
    // 150 is limited to 100 and fills the whole bar.
    const Case cases[] = {{stage::LoadingBarDirection::LeftToRight, 40, 210, 330},
                          {stage::LoadingBarDirection::RightToLeft, 40, 390, 510},
                          {stage::LoadingBarDirection::LeftToRight, 150, 210, 510}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        bar->setDirection(c.direction);
        bar->setPercent(c.percent);
        runFrames(1);
        std::vector<stage::Rect> areas = barAreas();
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_NEAR(areas[0].minX(), c.minX, 0.01);
        EXPECT_NEAR(areas[0].maxX(), c.maxX, 0.01);
    }
    EXPECT_EQ(bar->getPercent(), 100);
    bar->setPercent(-5);
    EXPECT_EQ(bar->getPercent(), 0);
    runFrames(1);
    // At 0 there is no draw record at all, not one of zero width.
    EXPECT_TRUE(barAreas().empty());
}

} // namespace
