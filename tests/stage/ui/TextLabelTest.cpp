/*
 * Checks that a text label takes its size from the label inside it and measures again when its
 * text or font size changes. With a font file that cannot be found it still has a label, which
 * keeps the text.
 */
#include "stage/ui/TextLabel.h"

#include "UiTestSupport.h"

namespace {

using ui_test::UiFixture;

class TextLabelTest : public UiFixture {};

TEST_F(TextLabelTest, IsAsLargeAsItsTextInItsFontAndSize) {
    stage::TouchGroup* group = exampleOnStage();
    auto* title = dynamic_cast<stage::TextLabel*>(group->findWidgetByName("demo_title"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->getLabel(), nullptr);
    EXPECT_EQ(title->getText(), "Paused");
    EXPECT_EQ(title->getFontSize(), 32.0f);
    EXPECT_EQ(title->getTextAlignment(), stage::TextAlignment::Center);
    EXPECT_EQ(title->getColor(), (stage::Color3B{255, 220, 120}));
    // A copy, so the later sizes are compared with the one measured before any change.
    stage::Size paused = title->getContentSize();
    EXPECT_GT(paused.width, 0.0f);
    EXPECT_EQ(paused, title->getLabel()->getContentSize());
    title->setText("Paused for now");
    EXPECT_GT(title->getContentSize().width, paused.width);
    title->setFontSize(16);
    EXPECT_LT(title->getContentSize().height, paused.height);
    title->setFontName("fonts/Nothing.ttf"); // falls back to the default font, with a log line
    ASSERT_NE(title->getLabel(), nullptr);
    EXPECT_EQ(title->getLabel()->getString(), "Paused for now");
    EXPECT_FALSE(logs.empty());
}

} // namespace
