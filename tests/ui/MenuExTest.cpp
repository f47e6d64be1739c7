/*
 * Checks a menu that gives up a press once the finger has moved too far, and the pressed look of
 * the items made for it. The fixture puts one item on the stage, and each gesture is judged by how
 * far it raises the press counter.
 */
#include "ui/MenuEx.h"

#include "stage/MenuItemSprite.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "support/ScreenHarness.h"
#include "ui/UIUtil.h"

#include <gtest/gtest.h>

namespace {

using screen_test::ScreenHarness;

// One level plate in a drag-tolerant menu in the middle of the screen, counting its presses.
class MenuExTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::Scene* scene = stage::Scene::create();
        item = UIUtil::sharedUIUtil()->createMenuItemSprite("UI/UI/level/level_unlock.png",
                                                            "UI/UI/level/level_unlock.png",
                                                            [this](stage::Node*) { ++presses; });
        // A fatal failure in SetUp keeps the test body from running, so the tests can use item
        // without checking it.
        ASSERT_NE(item, nullptr);
        item->setPosition(360, 640);
        MenuEx* menu = MenuEx::create();
        menu->addChild(item);
        scene->addChild(menu);
        harness.run(scene);
    }

    // Returns the presses caused by this gesture alone, so several can run in one test.
    int pressWithMove(stage::Vec2 move) {
        const int before = presses;
        const stage::Vec2 start = ScreenHarness::centreOf(*item);
        harness.press(start);
        harness.drag(start + move);
        harness.release(start + move);
        return presses - before;
    }

    ScreenHarness harness;
    stage::MenuItemSprite* item = nullptr;
    int presses = 0;
};

TEST_F(MenuExTest, AFingerThatMovesTwentyPointsOrMoreDoesNotPress) {
    struct Case {
        stage::Vec2 move;
        int presses;
    };
    // Each axis is judged by itself: (19, 19) is almost 27 points long and still presses, while
    // (20, 0) does not.
    const Case cases[] = {{{0, 0}, 1},  {{19, 19}, 1}, {{-19, -19}, 1},
                          {{20, 0}, 0}, {{0, -20}, 0}, {{25, 3}, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(pressWithMove(c.move), c.presses) << c.move.x << ", " << c.move.y;
        EXPECT_FALSE(item->isSelected());
    }
}

TEST_F(MenuExTest, ThePressedLookIsTheSamePictureSmallerAndShifted) {
    stage::Node* selected = item->getSelectedImage();
    ASSERT_NE(selected, nullptr);
    const stage::Size size = selected->getContentSize();
    EXPECT_FLOAT_EQ(selected->getScale(), 0.92f);
    EXPECT_FLOAT_EQ(selected->getPosition().x, 0.05f * size.width);
    EXPECT_FLOAT_EQ(selected->getPosition().y, 0.05f * size.height);
    // A picture that cannot be found gives no item at all.
    EXPECT_EQ(UIUtil::sharedUIUtil()->createMenuItemSprite("UI/none.png", "UI/none.png", nullptr), nullptr);
}

} // namespace
