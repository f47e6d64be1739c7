/*
 * Checks on a hand-built layout tree that an action is looked up by its name and that the files
 * the widgets name are gathered into one list without repeats.
 */
#include "stage/ui/LayoutData.h"

#include <gtest/gtest.h>

namespace {

TEST(LayoutDataTest, FindsActionsByNameAndListsEachFileTheWidgetsNameOnce) {
    stage::LayoutData layout;
    layout.root.backgroundPicture = "bg.png";
    stage::WidgetData button;
    button.kind = stage::WidgetKind::Button;
    button.normalPicture = "button.png";
    // The root names bg.png already, so the list of four holds it once, at the place of its first
    // mention.
    button.pressedPicture = "bg.png";
    button.titleFont = "fonts/DejaVuSans.ttf";
    stage::WidgetData number;
    number.kind = stage::WidgetKind::AtlasLabel;
    number.atlasPicture = "digits.png";
    button.children.push_back(number);
    layout.root.children.push_back(button);
    layout.actions.resize(1);
    layout.actions[0].name = "Add";
    EXPECT_EQ(layout.findAction("Add"), &layout.actions[0]);
    EXPECT_EQ(layout.findAction("Remove"), nullptr);
    EXPECT_EQ(layout.referencedFiles(),
              (std::vector<std::string>{"bg.png", "button.png", "fonts/DejaVuSans.ttf", "digits.png"}));
}

} // namespace
