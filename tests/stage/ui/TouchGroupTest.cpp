/*
 * Sends fingers to the example layout and checks which widget hears which events. A touch group
 * finds a widget for a new finger, and that widget keeps it until the release or until it can no
 * longer take touches; a finger on no widget goes on to whatever is asked next. TouchLog records
 * the events of the watched widgets in order, while Floor, asked after the groups, counts the
 * fingers left over.
 */
#include "UiTestSupport.h"
#include "stage/Layer.h"
#include "stage/ui/Button.h"
#include "stage/ui/Panel.h"

namespace {

using stage::Vec2;
using ui_test::TouchLog;
using ui_test::UiFixture;

const Vec2 kPlay{260, 550};  // the middle of "btn_play"
const Vec2 kMenu{460, 550};  // the middle of the disabled "btn_menu"
const Vec2 kPanel{400, 600}; // on "demo_panel", away from its children
const Vec2 kOutside{50, 50}; // on no widget at all

/// A layer under everything that counts the fingers that reach it.
class Floor : public stage::Layer {
public:
    static Floor* create() { return stage::createAutoreleased<Floor>(); }
    bool init() override {
        setTouchEnabled(true);
        return Layer::init();
    }
    void registerWithTouchDispatcher() override {
        // Lower priorities are asked first. At 100 the floor comes after the touch groups, so it
        // counts only the fingers that none of them swallowed.
        stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 100, false);
    }
    bool onTouchBegan(stage::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

class TouchGroupTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        floor = Floor::create();
        scene->addChild(floor);
        group = exampleOnStage();
        log.watch(group->findWidgetByName("btn_play"));
        log.watch(group->findWidgetByName("btn_menu"));
        log.watch(group->findWidgetByName("demo_panel"));
    }

    Floor* floor = nullptr;
    stage::TouchGroup* group = nullptr;
    TouchLog log;
};

TEST_F(TouchGroupTest, ATapOnAButtonClicksAndSwallowsTheFinger) {
    tap(kPlay);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"btn_play:Began", "btn_play:Ended"}));
    EXPECT_EQ(floor->touches, 0);
}

TEST_F(TouchGroupTest, ReleasingOutsideCancelsAndComingBackInsideStillClicks) {
    press(kPlay);
    // The button still follows the finger out here: it loses its highlight but hears Moved. Only
    // the place of the release decides between Cancelled and Ended.
    drag(kOutside);
    EXPECT_FALSE(group->findWidgetByName("btn_play")->isHighlighted());
    lift(kOutside);
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"btn_play:Began", "btn_play:Moved", "btn_play:Cancelled"}));

    log.entries.clear();
    press(kPlay);
    drag(kOutside);
    drag(kPlay + Vec2{30, 0});
    EXPECT_TRUE(group->findWidgetByName("btn_play")->isHighlighted());
    lift(kPlay + Vec2{30, 0});
    EXPECT_EQ(log.entries, (std::vector<std::string>{"btn_play:Began", "btn_play:Moved", "btn_play:Moved",
                                                     "btn_play:Ended"}));
}

TEST_F(TouchGroupTest, WidgetsThatCannotTakeTouchesReceiveNothingAndTheWidgetUnderThemGetsIt) {
    struct Case {
        const char* what;
        std::function<void(stage::Widget* play, stage::Widget* panel)> change;
        Vec2 point;
        std::vector<std::string> expected;
        int floorTouches;
    };
    // When only the play button drops out, the panel under it takes the finger and the floor gets
    // none. When the panel or the group is hidden, or the panel disabled, the button inside drops
    // out with it and the floor gets the finger. The first case changes nothing, as btn_menu is
    // disabled in the layout already.
    const Case cases[] = {
        {"disabled",
         [](stage::Widget*, stage::Widget*) {},
         kMenu,
         {"demo_panel:Began", "demo_panel:Ended"},
         0},
        {"untouchable",
         [](stage::Widget* play, stage::Widget*) { play->setTouchEnabled(false); },
         kPlay,
         {"demo_panel:Began", "demo_panel:Ended"},
         0},
        {"hidden",
         [](stage::Widget* play, stage::Widget*) { play->setVisible(false); },
         kPlay,
         {"demo_panel:Began", "demo_panel:Ended"},
         0},
        {"under a hidden parent",
         [](stage::Widget*, stage::Widget* panel) { panel->setVisible(false); },
         kPlay,
         {},
         1},
        {"under a disabled parent",
         [](stage::Widget*, stage::Widget* panel) { panel->setEnabled(false); },
         kPlay,
         {},
         1},
        {"in a hidden group",
         [this](stage::Widget*, stage::Widget*) { group->setVisible(false); },
         kPlay,
         {},
         1},
        {"on no widget", [](stage::Widget*, stage::Widget*) {}, kOutside, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh group for each case undoes the change made by the one before. The lambda that
        // hides the group reads the member when it is called, so it acts on this new group.
        group->removeFromParent();
        group = exampleOnStage();
        // Assigning empties the entries while the log stays at the same address. The callbacks set
        // by watch hold that address, so the log must not move while watched widgets can still be
        // touched.
        log = TouchLog();
        log.watch(group->findWidgetByName("btn_play"));
        log.watch(group->findWidgetByName("btn_menu"));
        log.watch(group->findWidgetByName("demo_panel"));
        floor->touches = 0;
        c.change(group->findWidgetByName("btn_play"), group->findWidgetByName("demo_panel"));
        tap(c.point);
        EXPECT_EQ(log.entries, c.expected);
        EXPECT_EQ(floor->touches, c.floorTouches);
    }
}

TEST_F(TouchGroupTest, AWidgetThatStopsTakingTouchesMidwayIsToldTheTouchWasCancelled) {
    stage::Widget* play = group->findWidgetByName("btn_play");
    press(kPlay);
    // The button has the finger already. Once disabled it hears a single Cancelled over the drag
    // and the release together, and neither Moved nor Ended.
    play->setEnabled(false);
    drag(kPlay + Vec2{5, 0});
    lift(kPlay + Vec2{5, 0});
    EXPECT_EQ(log.entries, (std::vector<std::string>{"btn_play:Began", "btn_play:Cancelled"}));

    log.entries.clear();
    play->setEnabled(true);
    press(kPlay);
    // Leaving the tree midway has the same result as being disabled: Cancelled in place of Ended.
    play->removeFromParent();
    lift(kPlay);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"btn_play:Began", "btn_play:Cancelled"}));
}

TEST_F(TouchGroupTest, TheSwallowingGroupAboveWinsAndFingersMissingItGoOn) {
    stage::TouchGroup* dialog = stage::TouchGroup::create();
    stage::Button* cover = stage::Button::create();
    cover->setName("cover");
    cover->setContentSize({200, 100});
    cover->setPosition(kPlay);
    dialog->addWidget(cover);
    dialog->setTouchPriority(-1280);
    log.watch(cover);
    scene->addChild(dialog, -5); // drawn below, but asked first: the priority decides
    tap(kPlay);
    // The cover reaches 100 to each side of kPlay, so it ends at x 360. kPanel at x 400 misses it,
    // and the finger goes on to the example group although the dialog was asked first.
    tap(kPanel);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"cover:Began", "cover:Ended", "demo_panel:Began",
                                                     "demo_panel:Ended"}));

    // At equal priorities the group that came last is asked first.
    log.entries.clear();
    dialog->setTouchPriority(group->getTouchPriority());
    tap(kPlay);
    dialog->removeFromParent();
    runFrames(1);
    tap(kPlay);
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"cover:Began", "cover:Ended", "btn_play:Began", "btn_play:Ended"}));
}

TEST_F(TouchGroupTest, FindsWidgetsByNameAndTagAnywhereUnderItsRoot) {
    // Both widgets lie inside demo_panel, which is itself a child of the layout's root, so a
    // search of the top level alone would miss them.
    EXPECT_EQ(group->findWidgetByName("AtlasLabel_num")->getName(), "AtlasLabel_num");
    EXPECT_EQ(group->findWidgetByTag(19991), group->findWidgetByName("btn_play"));
    EXPECT_EQ(group->findWidgetByName("nothing"), nullptr);
    EXPECT_EQ(group->findWidgetByTag(4242), nullptr);
}

TEST_F(TouchGroupTest, OneWidgetFollowsOneFinger) {
    press(kPlay, 1);
    press(kPlay, 2); // swallowed, goes nowhere
    lift(kPlay, 2);
    lift(kPlay, 1);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"btn_play:Began", "btn_play:Ended"}));
    EXPECT_EQ(floor->touches, 0);
}

} // namespace
