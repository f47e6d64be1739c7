/*
 * Drives menus with simulated fingers and records which items fire. Buttons append their names to
 * one string, so it shows both the order and the number of activations. A finger pressed on an
 * item is tracked by the menu, the item under it is highlighted while it moves, and lifting it
 * over an item activates that item. Layers beneath the menu count the fingers that get past it.
 * Further tests cover priorities, transforms, and items or menus that disappear while a finger is
 * down.
 */
#include "stage/Menu.h"

#include "RunningSceneFixture.h"
#include "stage/Director.h"
#include "stage/MenuItemSprite.h"
#include "stage/Scene.h"
#include "support/TouchSender.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A layer under the menus that takes every finger it is offered.
class CatchAllLayer : public stage::Layer {
public:
    static CatchAllLayer* create(int priority) {
        CatchAllLayer* layer = stage::createAutoreleased<CatchAllLayer>();
        layer->priority_ = priority;
        // Set before the layer is in a scene, so it registers once it is added. The priority is
        // stored first because registration reads it.
        layer->setTouchEnabled(true);
        return layer;
    }
    void registerWithTouchDispatcher() override {
        // Swallows what it claims, so the priority decides whether the layer or a menu gets a
        // finger.
        stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, priority_, true);
    }
    bool onTouchBegan(stage::Touch*) override {
        ++fingers;
        return true;
    }
    // Counts touches that began here, one per finger, however far it then moves.
    int fingers = 0;

private:
    int priority_ = 0;
};

// A menu that, like the level map's buttons, ignores a release after a drag of 20 units or more.
class DragTolerantMenu : public stage::Menu {
public:
    static DragTolerantMenu* create() { return stage::createAutoreleased<DragTolerantMenu>(); }
    void onTouchEnded(stage::Touch* touch) override {
        // Measured from where the finger first went down, not from its last move.
        stage::Vec2 moved = touch->getLocation() - touch->getStartLocation();
        // finishTouch() ends the tracking and hands over the released item, or null. It must run
        // for a drag as well, or the menu would go on tracking the finger. The RefPtr keeps the
        // item alive if its callback removes it from the menu.
        if (stage::RefPtr<stage::MenuItem> item = finishTouch(touch)) {
            // Each axis is tested separately and 20 itself already counts as a drag: a shift of
            // (19, 19) still activates, (20, 0) does not.
            if (std::fabs(moved.x) < 20.0f && std::fabs(moved.y) < 20.0f) {
                item->activate();
            }
        }
    }
};

class MenuTest : public stagetest::RunningSceneTest, protected testsupport::TouchSender {
protected:
    // A 100 x 50 button centred at (x, y) that records its activations into pressed.
    stage::MenuItemSprite* button(const std::string& name, float x, float y) {
        stage::Node* normal = stage::Node::create();
        normal->setContentSize({100, 50});
        stage::Node* selected = stage::Node::create();
        selected->setContentSize({100, 50});
        // The name is captured by value because the callback runs long after this function has
        // returned.
        auto* item =
            stage::MenuItemSprite::create(normal, selected, [this, name](stage::Node*) { pressed += name; });
        item->setPosition(x, y);
        return item;
    }

    stage::Director& director = stage::Director::getInstance();
    // Activations are joined without a separator: "playquit" means play once, then quit once.
    std::string pressed;
};

TEST_F(MenuTest, ReleaseOverTheItemActivatesItOnce) {
    stage::MenuItemSprite* play = button("play", 200, 300);
    stage::Menu* menu = stage::Menu::createWithItems({play, button("quit", 200, 400)});
    scene_->addChild(menu);
    EXPECT_EQ(menu->getTouchPriority(), -128);

    // The button covers x 150..250 and y 275..325, so this is off centre but inside. Pressing
    // highlights the item without firing it.
    press({230, 310});
    EXPECT_TRUE(play->isSelected());
    EXPECT_TRUE(play->getSelectedImage()->isVisible());
    EXPECT_EQ(pressed, "");
    lift({230, 310});
    EXPECT_FALSE(play->isSelected());
    EXPECT_EQ(pressed, "play");
    // Lies exactly on the left edge of "quit" (x 150..250, y 375..425), and the border belongs to
    // the item.
    tap({150, 420});
    EXPECT_EQ(pressed, "playquit");
}

TEST_F(MenuTest, TheFingerMustBeOverTheItemWhenLifted) {
    stage::MenuItemSprite* play = button("play", 200, 300);
    stage::MenuItemSprite* quit = button("quit", 200, 400);
    scene_->addChild(stage::Menu::createWithItems({play, quit}));

    press({200, 300}); // off and back on
    drag({400, 300});
    EXPECT_FALSE(play->isSelected());
    // Coming back over the item selects it again: leaving it does not end the tracking.
    drag({240, 290});
    EXPECT_TRUE(play->isSelected());
    lift({240, 290});
    EXPECT_EQ(pressed, "play");

    press({200, 300}); // off and lifted there
    drag({400, 300});
    lift({400, 300});
    EXPECT_EQ(pressed, "play");

    press({200, 300}); // lifted beside it with no move in between
    // The place of the lift itself is checked; relying on the last move would activate "play"
    // here.
    lift({200, 500});
    EXPECT_EQ(pressed, "play");
    EXPECT_FALSE(play->isSelected());

    press({200, 300}); // slid onto the other item
    drag({200, 400});
    // The selection passes to whichever item lies under the finger, and the lift activates that
    // one, not the item first pressed.
    EXPECT_FALSE(play->isSelected());
    EXPECT_TRUE(quit->isSelected());
    lift({200, 400});
    EXPECT_EQ(pressed, "playquit");

    press({200, 300}); // cancelled
    // Cancelling ends the press over the item without activating it, although a lift at the same
    // place would.
    cancel({200, 300});
    EXPECT_FALSE(play->isSelected());
    EXPECT_EQ(pressed, "playquit");
}

TEST_F(MenuTest, SwallowsFingersOnItemsAndPassesTheOthersOn) {
    CatchAllLayer* below = CatchAllLayer::create(0);
    scene_->addChild(below);
    scene_->addChild(stage::Menu::createWithItem(button("play", 200, 300)));
    tap({200, 300});
    EXPECT_EQ(below->fingers, 0);
    EXPECT_EQ(pressed, "play");
    // No item lies here, so the menu does not claim the finger and the layer below gets it.
    tap({600, 1000});
    EXPECT_EQ(below->fingers, 1);
}

TEST_F(MenuTest, DisabledHiddenOrOffScreenItemsTakeNothing) {
    // The four buttons lie 100 apart and are 50 high, so each tap below tests just one reason for
    // being out of play.
    stage::MenuItemSprite* disabled = button("disabled", 200, 300);
    disabled->setEnabled(false);
    stage::MenuItemSprite* hidden = button("hidden", 200, 400);
    hidden->setVisible(false);
    stage::Node* holder = stage::Node::create();
    stage::Menu* hiddenHolderMenu = stage::Menu::createWithItem(button("inHiddenHolder", 200, 500));
    holder->addChild(hiddenHolderMenu);
    // The menu and its button are visible themselves; it is the hidden parent that takes them out.
    holder->setVisible(false);
    stage::Menu* disabledMenu = stage::Menu::createWithItem(button("inDisabledMenu", 200, 600));
    disabledMenu->setEnabled(false);
    CatchAllLayer* below = CatchAllLayer::create(0);
    scene_->addChild(below);
    scene_->addChild(stage::Menu::createWithItems({disabled, hidden}));
    scene_->addChild(holder);
    scene_->addChild(disabledMenu);
    for (float y : {300.0f, 400.0f, 500.0f, 600.0f}) {
        tap({200, y});
    }
    EXPECT_EQ(pressed, "");
    // All four taps went past the menus, so an inactive item does not swallow a finger either.
    EXPECT_EQ(below->fingers, 4);
    EXPECT_FALSE(disabled->isSelected());
}

TEST_F(MenuTest, TouchPriorityDecidesWhichSwallowingHandlerWins) {
    // -200 is asked before the menu's -128, although the menu is added later.
    CatchAllLayer* dialog = CatchAllLayer::create(-200);
    scene_->addChild(dialog);
    stage::Menu* menu = stage::Menu::createWithItem(button("play", 200, 300));
    scene_->addChild(menu);
    tap({200, 300});
    EXPECT_EQ(pressed, "");
    EXPECT_EQ(dialog->fingers, 1);
    // The change has to reach the dispatcher at once, without the menu leaving the scene.
    menu->setTouchPriority(-300); // while running
    tap({200, 300});
    EXPECT_EQ(pressed, "play");
    EXPECT_EQ(dialog->fingers, 1);
}

TEST_F(MenuTest, TheTopmostOfOverlappingItemsWinsAndHitsFollowTheTransform) {
    // In menu space "under" covers x 150..250 and "over" 170..270, both y 275..325. With scale 2
    // and position (100, 0), a point (x, y) of the menu shows at (2x + 100, 2y).
    stage::MenuItemSprite* under = button("under", 200, 300);
    stage::MenuItemSprite* over = button("over", 220, 300);
    stage::Menu* menu = stage::Menu::createWithItems({over, under});
    // "over" comes first in the list, so it is its z-order, not the order of adding, that puts it
    // on top.
    over->setZOrder(1);
    menu->setPosition(100, 0);
    menu->setAnchorPoint({0, 0}); // scale about the menu's origin
    menu->setScale(2.0f);
    scene_->addChild(menu);
    tap({2 * 230 + 100, 600}); // both items lie here; "over" is drawn on top
    tap({2 * 160 + 100, 600}); // only "under"
    tap({2 * 160 + 100, 652}); // 326 in menu space: just above both
    tap({2 * 160 + 100, 648}); // 324: just inside "under"
    EXPECT_EQ(pressed, "overunderunder");
}

TEST_F(MenuTest, TransparentItemTakesTouchesOverItsArea) {
    int chests = 0;
    // A bare MenuItem has no images; its content size alone defines the area that takes touches.
    stage::MenuItem* chest = stage::MenuItem::create([&chests](stage::Node*) { ++chests; });
    chest->setContentSize({300, 200});
    chest->setPosition(360, 640);
    scene_->addChild(stage::Menu::createWithItem(chest));
    // The item covers x 210..510 and y 540..740, so this tap is inside and the next one is a
    // single unit above the top edge.
    tap({220, 550});
    tap({360, 741});
    EXPECT_EQ(chests, 1);
    stage::MenuItem* sizeless = stage::MenuItem::create([&chests](stage::Node*) { ++chests; });
    sizeless->setPosition(100, 100);
    scene_->addChild(stage::Menu::createWithItem(sizeless));
    // Falls exactly on the item's position, and still an item without a size takes nothing.
    tap({100, 100});
    EXPECT_EQ(chests, 1);
}

TEST_F(MenuTest, AnItemMayRemoveItsMenuFromItsCallback) {
    stage::Menu* menu = stage::Menu::create();
    stage::MenuItemSprite* close = button("close", 200, 300);
    close->setCallback([menu, this](stage::Node*) {
        pressed += "close";
        // Runs while the menu is still in the middle of handling the touch, so the menu and the
        // item have to survive until that call has returned.
        menu->removeFromParent();
    });
    menu->addChild(close);
    scene_->addChild(menu);
    tap({200, 300});
    // Another frame with the menu gone, so leftovers of it in the scene or dispatcher would show.
    director.mainLoopWithDelta(1.0f / 60.0f);
    EXPECT_EQ(pressed, "close");
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    tap({200, 300});
    EXPECT_EQ(pressed, "close");
}

TEST_F(MenuTest, AnItemRemovedWhileHeldIsNotActivated) {
    stage::MenuItemSprite* play = button("play", 200, 300);
    stage::Menu* menu = stage::Menu::createWithItem(play);
    scene_->addChild(menu);
    press({200, 300});
    // Nothing else here keeps the button alive, so play is not used after this line.
    menu->removeChild(play);
    lift({200, 300});
    EXPECT_EQ(pressed, "");
    // The lift still has to end the tracking, or the menu could take no further finger.
    EXPECT_FALSE(menu->isTrackingTouch());
}

TEST_F(MenuTest, ASecondFingerIsNotTakenAndLeavingTheSceneDropsTheFirst) {
    stage::MenuItemSprite* play = button("play", 200, 300);
    stage::Menu* menu = stage::Menu::createWithItems({play, button("quit", 200, 400)});
    scene_->addChild(menu);
    press({200, 300}, 1);
    // Finger 2 lands on "quit" while finger 1 holds "play"; the menu follows one finger at a time,
    // so neither this press nor its lift has an effect.
    press({200, 400}, 2);
    lift({200, 400}, 2);
    EXPECT_TRUE(play->isSelected());
    EXPECT_EQ(pressed, "");
    // Keeps the menu, and with it its child "play", alive after the removal so both can still be
    // queried; the release at the end balances it.
    menu->retain();
    menu->removeFromParent();
    EXPECT_FALSE(menu->isTrackingTouch());
    EXPECT_FALSE(play->isSelected());
    // The finger that was being tracked is lifted after the menu has left the scene, and must not
    // fire the item.
    lift({200, 300}, 1);
    EXPECT_EQ(pressed, "");
    menu->release();
}

TEST_F(MenuTest, ASubclassCanDecideWhetherTheReleasedItemActivates) {
    DragTolerantMenu* menu = DragTolerantMenu::create();
    menu->addChild(button("level", 360, 300));
    scene_->addChild(menu);
    press({360, 300});
    drag({360, 315});
    // 19 units from the press at y = 300 and still inside the button, so it counts as a tap.
    lift({360, 319});
    EXPECT_EQ(pressed, "level");
    press({360, 300});
    // x = 380 is well inside the button (310..410), so it is the drag rule and not a miss that
    // prevents the activation.
    lift({380, 300}); // 20 units: a drag
    EXPECT_EQ(pressed, "level");
    EXPECT_FALSE(menu->isTrackingTouch());
}

} // namespace
