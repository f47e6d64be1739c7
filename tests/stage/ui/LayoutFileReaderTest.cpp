/*
 * Feeds layout JSON to readLayoutFile and checks the widget tree and actions it fills in, or the
 * message it gives on refusal. One full example file is read field by field, and the last test
 * holds it equal to the example in the documentation. The other tests build small files through
 * fileWith, mostly around a tree whose one named widget is "b", so that a single detail decides
 * the outcome. Between them they separate what refuses a whole file from what is merely left out
 * of it.
 */
#include "stage/ui/LayoutFileReader.h"

#include "support/SourceTreeText.h"

#include <gtest/gtest.h>

namespace {

using stage::LayoutData;
using stage::WidgetData;
using stage::WidgetKind;

// The first and the last test both use this text, so an edit to the fixture has to satisfy the
// field checks and also be made in the documented example.
std::string exampleText() {
    return testsupport::sourceTreeText("tests/stage/ui/fixtures/UI/Demo_UI.ExportJson");
}

// Looks at direct children only and returns the first match, or null. The pointer goes into the
// parent's own vector, so it holds only while the layout lives and its children aren't changed.
const WidgetData* child(const WidgetData& parent, const std::string& name) {
    for (const WidgetData& c : parent.children) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

TEST(LayoutFileReaderTest, ReadsTheDocumentedExampleWithEachKindsDefaults) {
    LayoutData layout;
    std::string error;
    ASSERT_TRUE(stage::readLayoutFile(exampleText(), layout, error)) << error;
    EXPECT_EQ(layout.root.kind, WidgetKind::Panel);
    EXPECT_EQ(layout.root.size, stage::Size(720, 1280));
    EXPECT_EQ(layout.root.anchor, stage::Vec2(0, 0));
    ASSERT_EQ(layout.root.children.size(), 1u);
    const WidgetData& panel = layout.root.children[0];
    EXPECT_EQ(panel.anchor, stage::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(panel.touchable);
    // Comparing against a filled optional makes a missing background colour fail the check, with
    // no need to dereference it first.
    EXPECT_EQ(panel.backgroundColor, std::optional<stage::Color4B>(stage::Color4B{0, 0, 0, 160}));
    ASSERT_EQ(panel.children.size(), 8u);

    const WidgetData* play = child(panel, "btn_play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->kind, WidgetKind::Button);
    EXPECT_EQ(play->tag, 19991);
    EXPECT_TRUE(play->touchable);
    EXPECT_EQ(play->anchor, stage::Vec2(0.5f, 0.5f));
    EXPECT_EQ(play->titleText, "Play");
    EXPECT_EQ(play->titleSize, 20.0f);
    const WidgetData* menu = child(panel, "btn_menu");
    const WidgetData* music = child(panel, "CheckBox_music");
    const WidgetData* slider = child(panel, "Slider_music");
    const WidgetData* bar = child(panel, "main_progress_bar");
    const WidgetData* goal = child(panel, "main_goal_pic");
    const WidgetData* title = child(panel, "demo_title");
    const WidgetData* number = child(panel, "AtlasLabel_num");
    // Stops the test before a null lookup is dereferenced below. It doesn't say which name was
    // missing.
    ASSERT_TRUE(menu && music && slider && bar && goal && title && number);
    EXPECT_FALSE(menu->enabled);
    EXPECT_TRUE(music->selected);
    EXPECT_EQ(slider->percent, 85);
    EXPECT_EQ(bar->percent, 40);
    EXPECT_EQ(bar->direction, stage::LoadingBarDirection::LeftToRight);
    EXPECT_FALSE(bar->touchable);
    EXPECT_EQ(goal->zOrder, 2);
    EXPECT_EQ(title->alignment, stage::TextAlignment::Center);
    // The inner parentheses keep the commas in the braces from being taken as separate macro
    // arguments.
    EXPECT_EQ(title->color, (stage::Color3B{255, 220, 120}));
    EXPECT_EQ(number->startChar, '0');
    EXPECT_EQ(number->cellWidth, 10);

    ASSERT_EQ(layout.actions.size(), 2u);
    const stage::LayoutActionData* add = layout.findAction("Add");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->durationFrames, 12);
    // at() throws when a track or keyframe is missing, which fails the test, where [] would read
    // past the end.
    const stage::WidgetKeyframe& start = add->tracks.at(0).keyframes.at(0);
    EXPECT_EQ(start.scaleX, std::optional<float>(0.0f));
    // An empty optional means the keyframe has no value for that property, which is different from
    // the scale of 0 checked above.
    EXPECT_FALSE(start.x.has_value());
    EXPECT_FALSE(start.visible.has_value());
    EXPECT_EQ(start.tween, stage::TweenEasing::SineOut);
    const stage::LayoutActionData* remove = layout.findAction("Remove");
    EXPECT_EQ(remove->frameRate, 60.0f);
    EXPECT_EQ(remove->durationFrames, 10);
    EXPECT_EQ(remove->tracks.at(0).keyframes.at(1).visible, std::optional<bool>(false));
}

// The format and version given here are valid, so a refusal comes from the root or actions passed
// in. Both are pasted in as raw JSON, and damaged text stays damaged.
std::string fileWith(const std::string& root, const std::string& actions = "[]") {
    return R"({"format": "quellmoor-layout", "version": 1, "root": )" + root + R"(, "actions": )" + actions +
           "}";
}

// Tracks in the tests below find their widget by the name "b". The panel has no name, so it can't
// be confused with a track's target.
const std::string kTree = R"({"type": "panel", "children": [{"type": "button", "name": "b"}]})";

TEST(LayoutFileReaderTest, RefusesDamagedFilesSayingWhereTheProblemIs) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Each entry pairs a file with a fragment of its message. The numbers sit just outside their
    // range: opacity 256 against 0..255, percent 101 against 0..100. The place is part of some
    // fragments: a named widget is cited by its name, an unnamed one by its path and type,
    // counting from 0, so "child 1 (image)" is the second child.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"format": "quellmoor-armature", "version": 1, "root": {"type": "panel"}})",
         "\"format\" must be \"quellmoor-layout\""},
        {R"({"format": "quellmoor-layout", "version": 3, "root": {"type": "panel"}})",
         "\"version\" 3 is not known"},
        {R"({"format": "quellmoor-layout", "version": 1})", "\"root\" is missing"},
        {R"({"format": "quellmoor-layout", "version": 1, "root": {"type": "panel"}, "extra": 1})",
         "unknown field \"extra\""},
        {fileWith(R"({"type": "knob"})"), "root (knob): \"type\" must be panel, button"},
        {fileWith(R"({"name": "p"})"), "root: \"type\" is missing"},
        {fileWith(R"({"type": "panel", "children": [{"type": "image", "name": "i", "normal": "x.png"}]})"),
         "widget \"i\": unknown field \"normal\""},
        {fileWith(R"({"type": "panel", "children": [{"type": "image"}, {"type": "image", "x": true}]})"),
         "root (panel), child 1 (image): \"x\" must be a number"},
        {fileWith(R"({"type": "panel", "width": -1})"), "\"width\" and \"height\" must not be negative"},
        {fileWith(R"({"type": "panel", "opacity": 256})"), "\"opacity\" must be 0..255"},
        {fileWith(R"({"type": "panel", "backgroundColor": [0, 0]})"),
         "\"backgroundColor\" must be [r, g, b] or [r, g, b, a]"},
        {fileWith(R"({"type": "slider", "percent": 101})"), "\"percent\" must be 0..100"},
        {fileWith(R"({"type": "loadingBar", "direction": "up"})"),
         "\"direction\" must be leftToRight or rightToLeft"},
        {fileWith(R"({"type": "label", "align": "middle"})"), "\"align\" must be left, center or right"},
        {fileWith(R"({"type": "atlasLabel", "atlas": "a.png", "cellWidth": 10})"),
         "\"cellHeight\" is missing"},
        {fileWith(R"({"type": "atlasLabel", "atlas": "a.png", "cellWidth": 10, "cellHeight": 0})"),
         "\"cellWidth\" and \"cellHeight\" must be above 0"},
        {fileWith(
             R"({"type": "atlasLabel", "atlas": "a.png", "cellWidth": 10, "cellHeight": 9, "startChar": "01"})"),
         "\"startChar\" must be one character"},
        {fileWith(kTree, R"([{"tracks": []}])"), "action 0: \"name\" is missing"},
        {fileWith(kTree, R"([{"name": "A"}, {"name": "A"}])"), "action \"A\": action names must be unique"},
        {fileWith(kTree, R"([{"name": "A", "frameRate": -60}])"), "\"frameRate\" must be above 0"},
        {fileWith(kTree, R"([{"name": "A", "tracks": [{"widget": "b", "keyframes": []}]}])"),
         "at least one keyframe"},
        {fileWith(kTree, R"([{"name": "A", "tracks": [{"widget": "b", "keyframes": [{"frame": 0}]},
                                                      {"widget": "b", "keyframes": [{"frame": 0}]}]}])"),
         "widget \"b\" has a track already"},
        {fileWith(
             kTree,
             R"([{"name": "A", "tracks": [{"widget": "b", "keyframes": [{"frame": 3}, {"frame": 1}]}]}])"),
         "action \"A\", track \"b\", keyframe 1: keyframes must be listed by increasing frame"},
        {fileWith(
             kTree,
             R"([{"name": "A", "tracks": [{"widget": "b", "keyframes": [{"frame": 0, "tween": "fast"}]}]}])"),
         "\"tween\" must be hold, linear"},
        {fileWith(
             kTree,
             R"([{"name": "A", "tracks": [{"widget": "b", "keyframes": [{"frame": 0, "visible": 1}]}]}])"),
         "\"visible\" must be true or false"},
        {fileWith(
             kTree,
             R"([{"name": "A", "duration": 2, "tracks": [{"widget": "b", "keyframes": [{"frame": 5}]}]}])"),
         "\"duration\" must not end before the last keyframe (frame 5)"},
    };
    for (const Case& c : cases) {
        // Many cases share the same assertions, so a failure needs the JSON text to show which one
        // it was.
        SCOPED_TRACE(c.text);
        LayoutData layout;
        // A marker for the check at the end of the loop: a refused file must leave the caller's
        // layout as it was, even when the problem lies in the actions, after a valid root.
        layout.root.name = "untouched";
        // Declared inside the loop so that a message left by an earlier case can't satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(stage::readLayoutFile(c.text, layout, error));
        // Only a fragment has to appear, so wording around it may change without breaking the
        // case.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(layout.root.name, "untouched");
    }
}

// A track for a widget the tree lacks (one taken out of the tree) is left out and said; the file,
// its other tracks and its other actions load, so the screen is built without that one widget.
TEST(LayoutFileReaderTest, ATrackForAWidgetTheTreeLacksIsLeftOutAndSaid) {
    LayoutData layout;
    std::string error;
    std::vector<std::string> leftOut;
    // Action A names "c", which kTree lacks, and then "b", which it has. B's only track is for
    // "d". The last argument collects the notes on what was dropped; the other tests call without
    // it.
    ASSERT_TRUE(stage::readLayoutFile(
        fileWith(kTree, R"([{"name": "A", "tracks": [{"widget": "c", "keyframes": [{"frame": 0}]},
                                                     {"widget": "b", "keyframes": [{"frame": 3}]}]},
                           {"name": "B", "tracks": [{"widget": "d", "keyframes": [{"frame": 9}]}]}])"),
        layout, error, &leftOut))
        << error;
    ASSERT_NE(layout.findAction("A"), nullptr);
    // An assertion, since the next line indexes tracks[0]. The track for "b" was second in the
    // file and moves up to index 0 once the one for "c" is dropped.
    ASSERT_EQ(layout.findAction("A")->tracks.size(), 1u);
    EXPECT_EQ(layout.findAction("A")->tracks[0].widget, "b");
    ASSERT_NE(layout.findAction("B"), nullptr);
    // Losing its only track doesn't remove an action: B can still be found, with nothing to play.
    EXPECT_TRUE(layout.findAction("B")->tracks.empty());
    // Whole vectors are compared, so the notes must come in file order, one for each dropped track
    // and no more.
    EXPECT_EQ(leftOut, (std::vector<std::string>{"action \"A\", track 0: the layout has no widget \"c\"",
                                                 "action \"B\", track 0: the layout has no widget \"d\""}));
}

// "wait" has no tracks and keeps its stated duration of 30 frames. "blink" states none and gets 4,
// the frame of its last keyframe. The opposite mismatch, a duration of 2 with a keyframe at frame
// 5, is among the refused files above.
TEST(LayoutFileReaderTest, AnActionMayOutlastItsKeyframesOrHaveNone) {
    LayoutData layout;
    std::string error;
    ASSERT_TRUE(stage::readLayoutFile(
        fileWith(kTree, R"([{"name": "wait", "duration": 30}, {"name": "blink", "tracks": [{"widget": "b",
                 "keyframes": [{"frame": 0, "visible": false}, {"frame": 4, "visible": true}]}]}])"),
        layout, error))
        << error;
    EXPECT_EQ(layout.findAction("wait")->durationFrames, 30);
    EXPECT_EQ(layout.findAction("blink")->durationFrames, 4);
}

} // namespace

namespace {

TEST(LayoutFileReaderTest, TheDocumentedExampleIsTheFixture) {
    const std::string example = testsupport::documentedExample("## Layout files");
    // Checked first so that failing to find the example is reported as such, and so that two empty
    // texts can't pass as equal.
    ASSERT_FALSE(example.empty());
    // Compares the texts as they stand, so even a difference in spacing fails. A change to either
    // one has to be copied to the other.
    EXPECT_EQ(example, exampleText());
}

} // namespace
