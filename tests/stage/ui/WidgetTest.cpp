/*
 * Checks which widget a touch point reaches, how lookups by name or tag walk the tree, and what a
 * touch callback may do to its own widget. The tests build small trees with square() and call the
 * widgets directly, without running frames. Corners are relative to the parent, so nested ones add
 * up.
 */
#include "UiTestSupport.h"
#include "stage/ui/Panel.h"

namespace {

using stage::Vec2;
using stage::Widget;
using ui_test::TouchLog;
using ui_test::UiFixture;

class WidgetTest : public UiFixture {
protected:
    /// A touchable widget of 100 x 100 at its bottom-left corner position, added to parent.
    Widget* square(stage::Node* parent, const char* name, Vec2 corner, int z = 0) {
        Widget* w = Widget::create();
        w->setName(name);
        w->setAnchorPoint({0, 0});
        w->setContentSize({100, 100});
        w->setPosition(corner);
        w->setTouchEnabled(true);
        parent->addChild(w, z);
        return w;
    }
};

TEST_F(WidgetTest, TheTopmostWidgetUnderTheFingerIsTheTarget) {
    Widget* root = square(scene, "root", {0, 0});
    root->setContentSize({400, 400});
    Widget* low = square(root, "low", {50, 50});
    Widget* high = square(root, "high", {100, 100}, 1);
    Widget* later = square(root, "later", {100, 100}); // same z as low, arrives after it
    Widget* under = square(root, "under", {300, 300}, -1);
    // Sits on the corner of low, so once resized it covers 50 to 100 of root on both axes.
    Widget* child = square(low, "child", {0, 0});
    child->setContentSize({50, 50});
    struct Case {
        Vec2 point;
        Widget* expected;
    };
    const Case cases[] = {
        {{120, 120}, high},   // over "later" by z-order
        {{60, 60}, child},    // a child covers its parent
        {{120, 60}, low},     // only "low" is there
        {{350, 350}, root},   // negative z-orders are under their parent
        {{500, 500}, nullptr} // outside everything
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root->findTouchTarget(c.point), c.expected) << c.point.x << "," << c.point.y;
    }
    high->setVisible(false);
    EXPECT_EQ(root->findTouchTarget({120, 120}), later);
    // Takes only root itself out of the search; its children stay touchable, unlike after
    // setEnabled(false) below.
    root->setTouchEnabled(false);
    EXPECT_EQ(root->findTouchTarget({350, 350}), under); // an untouchable parent lets it through
    EXPECT_TRUE(under->canTakeTouches());
    root->setEnabled(false);
    EXPECT_FALSE(under->canTakeTouches()); // under a disabled widget
}

TEST_F(WidgetTest, HitTestingFollowsScaleRotationAndAnchor) {
    Widget* w = square(scene, "w", {200, 200});
    w->setAnchorPoint({0.5f, 0.5f});
    w->setScale(2.0f); // 200 x 200 centred on (200, 200)
    EXPECT_TRUE(w->hitTest({290, 290}));
    EXPECT_FALSE(w->hitTest({310, 200}));
    // Turned by 45 degrees, the square reaches 141 along the axes but only 100 along the
    // diagonals: (290, 290) is 127 out on a diagonal and misses, (200, 330) is 130 straight up and
    // hits.
    w->setRotation(45);
    EXPECT_FALSE(w->hitTest({290, 290})); // the corner turned away
    EXPECT_TRUE(w->hitTest({200, 330}));
}

TEST_F(WidgetTest, FindsByNameAndTagDepthFirstIncludingItself) {
    Widget* root = square(scene, "root", {0, 0});
    Widget* a = square(root, "a", {0, 0});
    // Shares its name with a shallower widget added later, so only a search that finishes the
    // subtree of a first returns this one.
    Widget* deep = square(a, "twin", {0, 0});
    square(root, "twin", {0, 0});
    deep->setTag(7);
    EXPECT_EQ(root->findWidgetByName("root"), root);
    EXPECT_EQ(root->findWidgetByName("twin"), deep);
    EXPECT_EQ(root->findWidgetByTag(7), deep);
    EXPECT_EQ(a->findWidgetByName("root"), nullptr);
}

TEST_F(WidgetTest, CallbacksMayReplaceThemselvesAndRemoveTheirWidget) {
    Widget* w = square(scene, "w", {0, 0});
    int calls = 0;
    // Runs inside touchBegan, which must cope with losing callback and parent midway; touchEnded
    // then finds no callback, so the count stays at 1.
    w->setTouchEventCallback([&calls](Widget* sender, stage::WidgetTouchEvent) {
        ++calls;
        sender->setTouchEventCallback(nullptr);
        sender->removeFromParent();
    });
    w->touchBegan({10, 10});
    w->touchEnded({10, 10});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w->getParent(), nullptr);
}

} // namespace
