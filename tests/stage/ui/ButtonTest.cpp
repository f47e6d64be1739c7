/*
 * Drives buttons with simulated touches and reads the null renderer's records to see which picture
 * was drawn. One test walks a button of the example layout through its states, the other builds
 * one by hand to try absent pictures and an emptied title. The records belong to the last drawn
 * frame, so a state set by code shows up only after runFrames.
 */
#include "stage/ui/Button.h"

#include "UiTestSupport.h"
#include "stage/Label.h"

#include <cmath>

namespace {

using stage::Vec2;
using ui_test::UiFixture;

class ButtonTest : public UiFixture {
protected:
    /// The picture drawn last frame with its centre at point.
    std::string faceAt(Vec2 point) {
        for (const stage::DrawRecord& r : backend().nullRenderer().lastFrame()) {
            Vec2 c = r.windowCenter();
            // The half unit of slack absorbs rounding, and the checks of kind and name pass over
            // anything else drawn at the same centre. With no match the result is an empty string.
            if (r.kind == stage::DrawRecord::Kind::Texture && std::abs(c.x - point.x) < 0.5f &&
                std::abs(c.y - point.y) < 0.5f && r.textureName().find("button") != std::string::npos) {
                return r.textureName();
            }
        }
        return "";
    }
};

TEST_F(ButtonTest, ShowsThePictureOfItsStateAndCentresItsTitle) {
    stage::TouchGroup* group = exampleOnStage();
    auto* play = dynamic_cast<stage::Button*>(group->findWidgetByName("btn_play"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getContentSize(), stage::Size(120, 48)); // the normal picture's size
    ASSERT_NE(play->getTitleLabel(), nullptr);
    EXPECT_EQ(play->getTitleLabel()->getString(), "Play");
    // Half of 120 by 48: the title is placed in the button's own coordinates, not the window's.
    EXPECT_EQ(play->getTitleLabel()->getPosition(), Vec2(60, 24));

    const Vec2 middle{260, 550};
    runFrames(1);
    EXPECT_EQ(faceAt(middle), "UI/demo/button.png");
    press(middle);
    EXPECT_EQ(faceAt(middle), "UI/demo/button_pressed.png");
    drag({10, 10});
    EXPECT_EQ(faceAt(middle), "UI/demo/button.png"); // the finger left it
    lift({10, 10});
    play->setEnabled(false);
    runFrames(1);
    EXPECT_EQ(faceAt(middle), "UI/demo/button_disabled.png");
    EXPECT_EQ(faceAt({460, 550}), "UI/demo/button_disabled.png"); // "btn_menu" starts disabled
}

TEST_F(ButtonTest, MissingPicturesFallBackToTheNormalOneAndAnEmptyTitleShowsNone) {
    stage::Button* button = stage::Button::create();
    EXPECT_TRUE(button->isTouchEnabled());
    // An empty name means no such picture was asked for, so the load succeeds. A name whose file
    // is missing makes it fail, as the end of this test checks.
    EXPECT_TRUE(button->loadPictures("UI/demo/button.png", "", ""));
    button->setPosition(100, 100);
    scene->addChild(button);
    button->setEnabled(false);
    runFrames(1);
    EXPECT_EQ(faceAt({100, 100}), "UI/demo/button.png");
    button->setTitleText("Go");
    ASSERT_NE(button->getTitleLabel(), nullptr);
    button->setTitleText("");
    EXPECT_EQ(button->getTitleLabel(), nullptr);
    logs.clear();
    EXPECT_FALSE(button->loadPictures("UI/demo/button.png", "UI/demo/nothing.png", ""));
    EXPECT_FALSE(logs.empty());
}

} // namespace
