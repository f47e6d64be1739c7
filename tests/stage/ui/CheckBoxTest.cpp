/*
 * Taps the example layout's music box and writes its touch events and selection changes into one
 * shared list, so that their order can be checked along with the drawn mark.
 */
#include "stage/ui/CheckBox.h"

#include "UiTestSupport.h"

namespace {

using stage::Vec2;
using ui_test::UiFixture;

const Vec2 kBox{220, 690}; // the middle of "CheckBox_music"

class CheckBoxTest : public UiFixture {
protected:
    // Looks at the last drawn frame and not at the widget, so a changed selection counts only once
    // it has been drawn.
    bool markDrawn() {
        for (const stage::DrawRecord& r : backend().nullRenderer().lastFrame()) {
            if (r.textureName() == "UI/demo/check.png") {
                return true;
            }
        }
        return false;
    }
};

TEST_F(CheckBoxTest, AClickFlipsTheSelectionAfterTheEndedEvent) {
    stage::TouchGroup* group = exampleOnStage();
    auto* box = dynamic_cast<stage::CheckBox*>(group->findWidgetByName("CheckBox_music"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isSelected());
    std::vector<std::string> heard;
    box->setTouchEventCallback([&heard](stage::Widget*, stage::WidgetTouchEvent event) {
        if (event == stage::WidgetTouchEvent::Ended) {
            heard.push_back("Ended");
        }
    });
    box->setSelectionCallback(
        [&heard](stage::CheckBox*, bool selected) { heard.push_back(selected ? "selected" : "unselected"); });
    runFrames(1);
    EXPECT_TRUE(markDrawn());
    tap(kBox);
    EXPECT_FALSE(box->isSelected());
    EXPECT_FALSE(markDrawn());
    tap(kBox);
    press(kBox);
    lift({10, 10}); // released outside: no click
    // Two taps give two entries each, with Ended ahead of the new selection. The press released
    // outside adds neither.
    EXPECT_EQ(heard, (std::vector<std::string>{"Ended", "unselected", "Ended", "selected"}));
    box->setSelected(false); // the game setting the state tells nobody
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_FALSE(box->isSelected());
}

} // namespace
