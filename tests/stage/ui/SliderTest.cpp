/*
 * Moves a finger over the slider of the example layout and checks the percent it sets, the calls
 * to the percent callback and the parts drawn. SetUp finds the slider and installs a callback that
 * records into heard; a test can replace it with its own. A percent set from code is limited to
 * 0..100 like the finger's, but does not call back.
 */
#include "stage/ui/Slider.h"

#include "UiTestSupport.h"

#include <map>

namespace {

using stage::Vec2;
using ui_test::UiFixture;

// "Slider_music": a 200-wide track from x 310 to 510 at y 690.
Vec2 atPercent(float percent) {
    // One percent is 2 units wide, so 25 lies at x 360 and 85 at x 480.
    return {310 + 2 * percent, 690};
}

class SliderTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        group = exampleOnStage();
        slider = dynamic_cast<stage::Slider*>(group->findWidgetByName("Slider_music"));
        ASSERT_NE(slider, nullptr);
        slider->setPercentCallback([this](stage::Slider*, int percent) { heard.push_back(percent); });
    }
    stage::TouchGroup* group = nullptr;
    stage::Slider* slider = nullptr;
    std::vector<int> heard;
};

TEST_F(SliderTest, TheFingerSetsThePercentAndEachChangeIsHeard) {
    EXPECT_EQ(slider->getPercent(), 85);
    press(atPercent(25));
    drag(atPercent(25.2f)); // rounds to the same percent: nothing to hear
    drag(atPercent(60));
    drag({900, 690}); // beyond the end
    lift({900, 690});
    EXPECT_EQ(heard, (std::vector<int>{25, 60, 100}));
    EXPECT_EQ(slider->getPercent(), 100);
    slider->setPercent(-20);
    EXPECT_EQ(slider->getPercent(), 0);
    slider->setPercent(140);
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SliderTest, ACallbackMaySnapThePercent) {
    // The pause dialog's rule: 50 or less snaps to 15, more to 85.
    slider->setPercentCallback([this](stage::Slider* s, int percent) {
        heard.push_back(percent);
        // setPercent does not call back, so this does not recurse, and heard holds the finger's 50
        // and 51 but not the snapped 15 and 85.
        s->setPercent(percent <= 50 ? 15 : 85);
    });
    press(atPercent(50));
    EXPECT_EQ(slider->getPercent(), 15);
    drag(atPercent(51));
    EXPECT_EQ(slider->getPercent(), 85);
    drag(atPercent(85)); // already there: not heard
    lift(atPercent(85));
    EXPECT_EQ(heard, (std::vector<int>{50, 51}));
}

TEST_F(SliderTest, DrawsTheTrackTheProgressUpToThePercentAndTheThumb) {
    runFrames(1);
    std::map<std::string, stage::DrawRecord> drawn;
    for (const stage::DrawRecord& r : backend().nullRenderer().lastFrame()) {
        // Keyed by picture name, so a picture drawn twice would keep only its last record.
        drawn[r.textureName()] = r;
    }
    ASSERT_EQ(drawn.count("UI/demo/progress.png"), 1u);
    const stage::DrawRecord& progress = drawn["UI/demo/progress.png"];
    EXPECT_FLOAT_EQ(progress.sourceRect.size.width, 170); // 85 % of the picture
    stage::Rect area = progress.nodeToWindow.applyToRect({{0, 0}, progress.sourceRect.size});
    EXPECT_FLOAT_EQ(area.minX(), 310);
    // 85 % of 200 is 170, and 310 + 170 = 480, which is where the thumb's centre has to be too.
    EXPECT_FLOAT_EQ(area.maxX(), 480);
    EXPECT_NEAR(drawn["UI/demo/thumb.png"].windowCenter().x, 480, 0.01);
}

} // namespace
