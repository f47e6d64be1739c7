/*
 * Checks that a label drawn from a picture of equal cells follows its string in both size and
 * drawn cells, and that without its picture it has no size but keeps the string.
 */
#include "stage/ui/AtlasLabel.h"

#include "UiTestSupport.h"

namespace {

using ui_test::UiFixture;

class AtlasLabelTest : public UiFixture {};

TEST_F(AtlasLabelTest, DrawsOneCellPerCharacterAndFollowsItsText) {
    stage::TouchGroup* group = exampleOnStage();
    auto* number = dynamic_cast<stage::AtlasLabel*>(group->findWidgetByName("AtlasLabel_num"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "3:10");
    // Each character takes a cell 10 wide and 16 high, so four characters make 40 and the two set
    // below make 20.
    EXPECT_EQ(number->getContentSize(), stage::Size(40, 16));
    number->setString("12");
    EXPECT_EQ(number->getContentSize(), stage::Size(20, 16));
    runFrames(1);
    int cells = 0;
    // Filters by texture, because the rest of the layout is drawn in the same frame.
    for (const stage::DrawRecord& r : backend().nullRenderer().lastFrame()) {
        cells += r.textureName() == "UI/demo/digits.png" ? 1 : 0;
    }
    EXPECT_EQ(cells, 2);
}

TEST_F(AtlasLabelTest, AMissingAtlasShowsNothing) {
    stage::AtlasLabel* number = stage::AtlasLabel::create();
    EXPECT_FALSE(number->setProperty("7", "UI/demo/none.png", 10, 16, '0'));
    EXPECT_EQ(number->getLabelAtlas(), nullptr);
    number->setString("8");
    EXPECT_EQ(number->getString(), "8");
    EXPECT_EQ(number->getContentSize(), stage::Size(0, 0));
}

} // namespace
