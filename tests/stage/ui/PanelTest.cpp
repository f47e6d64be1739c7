/*
 * Reads the null renderer's draw records to check what a panel paints: a rectangle in its colour,
 * then its picture over the same area, and nothing when it has neither. The records are in drawing
 * order, so their index matters.
 */
#include "stage/ui/Panel.h"

#include "UiTestSupport.h"

namespace {

using ui_test::UiFixture;

class PanelTest : public UiFixture {};

TEST_F(PanelTest, FillsItsAreaWithItsColourAndPictureUntilTheColourIsRemoved) {
    stage::TouchGroup* group = exampleOnStage();
    auto* panel = dynamic_cast<stage::Panel*>(group->findWidgetByName("demo_panel"));
    ASSERT_NE(panel, nullptr);
    runFrames(1);
    const std::vector<stage::DrawRecord>& frame = backend().nullRenderer().lastFrame();
    ASSERT_GE(frame.size(), 2u);
    EXPECT_EQ(frame[0].kind, stage::DrawRecord::Kind::Rect); // the root draws nothing; the panel comes first
    EXPECT_EQ(frame[0].color, (stage::Color4B{0, 0, 0, 160}));
    // The panel is 400 by 300 with its middle at (360, 640), so its corner is at 360 - 200 = 160
    // and 640 - 150 = 490.
    EXPECT_EQ(frame[0].nodeToWindow.applyToRect(frame[0].sourceRect), stage::Rect(160, 490, 400, 300));
    EXPECT_EQ(frame[1].textureName(), "UI/demo/panel.png"); // stretched over the same area
    EXPECT_EQ(frame[1].nodeToWindow.applyToRect({{0, 0}, frame[1].sourceRect.size}),
              stage::Rect(160, 490, 400, 300));

    panel->removeBackgroundColor();
    EXPECT_FALSE(panel->hasBackgroundColor());
    runFrames(1);
    EXPECT_EQ(backend().nullRenderer().lastFrame().at(0).textureName(), "UI/demo/panel.png");
}

TEST_F(PanelTest, APanelStartsAnchoredAtItsCornerTransparentAndUntouchable) {
    stage::Panel* panel = stage::Panel::create();
    EXPECT_EQ(panel->getAnchorPoint(), stage::Vec2(0, 0));
    EXPECT_FALSE(panel->hasBackgroundColor());
    EXPECT_FALSE(panel->isTouchEnabled());
    // With a real size, the empty frame is due to the missing colour and picture and not to an
    // empty area.
    panel->setContentSize({50, 50});
    scene->addChild(panel);
    runFrames(1);
    EXPECT_TRUE(backend().nullRenderer().lastFrame().empty());
}

} // namespace
