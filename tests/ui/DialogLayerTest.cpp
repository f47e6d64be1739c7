/*
 * Checks the shared dialog base through a small test dialog whose layout the harness writes as a
 * file. The base loads the layout, binds buttons and plays "Add" on opening and "Remove" on
 * closing. Taps count only once "Add" is over, and one accepted choice makes the dialog busy until
 * it is released. The frame counts in the tests follow the 12 and 6 frames of the two actions. The
 * last test checks where the layout lands on screens of other shapes.
 */
#include "ui/DialogLayer.h"

#include "stage/ColorLayer.h"
#include "stage/Scene.h"
#include "stage/ui/TouchGroup.h"
#include "support/ScreenHarness.h"

#include <gtest/gtest.h>

namespace {

// Two buttons in a panel that grows in over 12 frames and leaves over 6.
constexpr const char* kLayout = R"({
  "format": "quellmoor-layout", "version": 1,
  "root": { "type": "panel", "name": "root", "width": 720, "height": 1280, "children": [
    { "type": "panel", "name": "test_panel", "x": 360, "y": 640, "width": 400, "height": 300,
      "anchor": [0.5, 0.5], "children": [
      { "type": "panel", "name": "test_holder", "x": 100, "y": 60, "width": 200, "height": 120, "children": [
        { "type": "button", "name": "btn_ok", "x": 50, "y": 60, "width": 80, "height": 60 } ] },
      { "type": "button", "name": "btn_other", "x": 300, "y": 60, "width": 80, "height": 60 } ] } ] },
  "actions": [
    { "name": "Add", "tracks": [ { "widget": "test_panel", "keyframes": [
      { "frame": 0, "opacity": 0 }, { "frame": 12, "opacity": 255 } ] } ] },
    { "name": "Remove", "tracks": [ { "widget": "test_panel", "keyframes": [
      { "frame": 0, "opacity": 255 }, { "frame": 6, "opacity": 0 } ] } ] } ] })";

// Records what the base class calls, so tests can read it from public fields. The using lines
// bring back base members: init because the overload below hides it, setBusy so that a test can
// end the busy state itself.
class TestDialog : public DialogLayer {
public:
    static TestDialog* create(const DialogDef& def) { return stage::createAutoreleased<TestDialog>(def); }
    using DialogLayer::init;
    // The buttons can be bound only after initDialog has loaded the layout, and finishSetUp comes
    // last. A false result makes create() return null, and by the time create() returns,
    // refreshShow has run once.
    bool init(const DialogDef& def) {
        if (!initDialog(def)) {
            return false;
        }
        // This button gets its own look, whose second number is the scale it shows while pressed.
        // The other button keeps the default, 0.8 pressed and 1.0 released.
        ok = bindButton("btn_ok", 11, ButtonLook{0.75f, 0.55f});
        other = bindButton("btn_other", 12);
        finishSetUp();
        return true;
    }
    void refreshShow() override { ++refreshes; }
    // Only tag 11 closes the dialog. Tag 12 leaves it open and busy, which lets a test see that
    // the next tap is ignored.
    void onButtonReleased(stage::Widget*, int tag) override {
        released.push_back(tag);
        if (tag == 11) {
            close([this] { closedCallbacks++; });
        }
    }
    float place() { return placeAroundNativeAd("test_panel", "test_holder", ok); }
    using DialogLayer::setBusy;

    stage::Widget* ok = nullptr;
    stage::Widget* other = nullptr;
    std::vector<int> released;
    int refreshes = 0;
    int closedCallbacks = 0;
};

// Tells presence, not number: the answer is 1 as soon as one dialog is found anywhere under the
// scene.
std::size_t dialogsIn(stage::Scene* scene) {
    return screen_test::findNode<DialogLayer>(scene) ? 1u : 0u;
}

class DialogLayerTest : public ::testing::Test {
protected:
    // The layout has to exist before any TestDialog is created, because create() loads it.
    DialogLayerTest() { harness.writeFile("UI/Test_UI.ExportJson", kLayout); }
    DialogDef def() const {
        DialogDef d;
        d.layoutFile = "UI/Test_UI.ExportJson";
        return d;
    }
    int soundPlays(const std::string& name) { return harness.effectPlays(name); }
    screen_test::ScreenHarness harness;
};

TEST_F(DialogLayerTest, AMissingLayoutMeansNoDialog) {
    DialogDef d = def();
    d.layoutFile = "UI/Nowhere.ExportJson";
    EXPECT_EQ(TestDialog::create(d), nullptr);
}

TEST_F(DialogLayerTest, ButtonsWaitForTheOpeningActionAndOneChoiceGoesThrough) {
    stage::Scene* scene = harness.run();
    TestDialog* dialog = TestDialog::create(def());
    ASSERT_TRUE(dialog && dialog->ok && dialog->other);
    EXPECT_EQ(dialog->refreshes, 1);
    ASSERT_NE(dialog->getBackdrop(), nullptr);
    EXPECT_EQ(dialog->getBackdrop()->getOpacity(), 200);
    EXPECT_EQ(soundPlays("target"), 1);
    scene->addChild(dialog);

    harness.tapWidget(dialog->other); // "Add" still runs
    EXPECT_TRUE(dialog->released.empty());
    // "Add" lasts 12 frames, so after these the dialog counts as opened and takes taps.
    harness.frames(12);
    ASSERT_TRUE(dialog->getIsOpened());

    harness.press(screen_test::ScreenHarness::centreOf(*dialog->other));
    // The button needs a few frames to reach its pressed scale, and again to return after the
    // release.
    harness.frames(3);
    EXPECT_FLOAT_EQ(dialog->other->getScale(), 0.8f);
    harness.release(screen_test::ScreenHarness::centreOf(*dialog->other));
    harness.frames(3);
    EXPECT_FLOAT_EQ(dialog->other->getScale(), 1.0f);
    EXPECT_EQ(dialog->released, std::vector<int>{12});
    EXPECT_EQ(soundPlays("btn"), 1);

    harness.tapWidget(dialog->ok); // busy: ignored
    EXPECT_EQ(dialog->released, std::vector<int>{12});
    // Without this the second choice would stay blocked, since the accepted release of tag 12 left
    // the dialog busy.
    dialog->setBusy(false);
    harness.tapWidget(dialog->ok);
    EXPECT_EQ(dialog->released, (std::vector<int>{12, 11}));
}

TEST_F(DialogLayerTest, ClosingPlaysRemoveThenCallsBackAndLeaves) {
    stage::Scene* scene = harness.run();
    TestDialog* dialog = TestDialog::create(def());
    ASSERT_TRUE(dialog && dialog->ok);
    scene->addChild(dialog);
    harness.frames(13);
    harness.press(screen_test::ScreenHarness::centreOf(*dialog->ok));
    harness.frames(3);
    EXPECT_FLOAT_EQ(dialog->ok->getScale(), 0.55f); // its own look
    harness.release(screen_test::ScreenHarness::centreOf(*dialog->ok));
    EXPECT_EQ(dialog->closedCallbacks, 0); // "Remove" runs
    EXPECT_EQ(dialog->getParent(), scene);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // "Remove" takes 6 frames, so 8 see it through. The dialog may be destroyed by then, so the
    // check searches the scene and does not touch the pointer.
    harness.frames(8);
    EXPECT_EQ(dialogsIn(scene), 0u);
}

TEST_F(DialogLayerTest, TheDialogKeepsFingersFromWhatIsUnderIt) {
    stage::Scene* scene = harness.run();
    auto* below = stage::createAutoreleased<screen_test::FingerCountingLayer>();
    below->setTouchEnabled(true);
    scene->addChild(below);
    // The point lies outside the panel, which covers x 160 to 560 and y 490 to 790. The first tap
    // proves that the layer below receives fingers at all; the second must be stopped by the
    // dialog although it hits no button and "Add" is still running.
    harness.tap({20, 20});
    EXPECT_EQ(below->touches, 1);
    TestDialog* dialog = TestDialog::create(def());
    ASSERT_NE(dialog, nullptr);
    scene->addChild(dialog);
    harness.tap({20, 20});
    EXPECT_EQ(below->touches, 1);
}

TEST_F(DialogLayerTest, WithoutNativeAdsThePanelIsCentred) {
    harness.run();
    TestDialog* dialog = TestDialog::create(def());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FLOAT_EQ(dialog->place(), 0.0f); // already centred on a 1280-high screen
    EXPECT_EQ(harness.host->callCount("isNativeAdsAvailable"), 1);
    harness.host->setAnswer("isNativeAdsAvailable", true);
    EXPECT_FLOAT_EQ(dialog->place(), 0.0f);
    // The panel's centre is drawn at y 640, half of 1280, so there is nothing to shift and the
    // layout stays at 0 whatever the host answers.
    EXPECT_FLOAT_EQ(dialog->getLayoutGroup()->getPositionY(), 0.0f);
}

// Every dialog's layout is drawn for 720 x 1280 and must sit in the middle of any screen: on a tall
// phone a dialog left on the bottom edge hangs low over the launcher while the pause and result
// dialogs are centred.
TEST(DialogLayerPlacementTest, TheLayoutSitsInTheMiddleOfEveryScreen) {
    struct Case {
        stage::Size frame;
        stage::Vec2 place; // of the layout's origin, in design units
    };
    // 720 x 1200 is tall yet shows less than the design's height: both edges lose the same.
    for (const Case& c : {Case{{720, 1280}, {0, 0}}, Case{{1080, 2340}, {0, 140}},
                          Case{{720, 1200}, {0, -40}}, Case{{1536, 2048}, {120, 0}}}) {
        SCOPED_TRACE(c.frame.height);
        screen_test::ScreenHarness h(c.frame);
        h.writeFile("UI/Test_UI.ExportJson", kLayout);
        h.run();
        DialogDef d;
        d.layoutFile = "UI/Test_UI.ExportJson";
        TestDialog* dialog = TestDialog::create(d);
        ASSERT_NE(dialog, nullptr);
        // The offset is half the difference between the visible size and 720 x 1280. A 1080 x 2340
        // frame fitted by width shows 1560 units of height, so (1560 - 1280) / 2 = 140. A 1536 x
        // 2048 frame fitted by height shows 960 units of width, so (960 - 720) / 2 = 120.
        EXPECT_FLOAT_EQ(dialog->getLayoutGroup()->getPositionX(), c.place.x);
        EXPECT_FLOAT_EQ(dialog->getLayoutGroup()->getPositionY(), c.place.y);
    }
}

} // namespace
