/*
 * Checks how the text of an animation file becomes ArmatureData, and which texts are refused with
 * which message. The accepted cases look at defaults, at names turned into indices and at the
 * order of events. The refused cases are a table of small texts, built mostly by fileWith and
 * kBones so that one detail is wrong in each. A last test ties the fixture to the example in the
 * documentation. The reader works on text alone, so no scene or registry is needed.
 */
#include "stage/armature/ArmatureFileReader.h"

#include "support/SourceTreeText.h"

#include <gtest/gtest.h>

namespace {

using stage::ArmatureData;
using stage::readArmatureFile;

std::string exampleText() {
    return testsupport::sourceTreeText("tests/stage/armature/fixtures/star/star.ExportJson");
}

TEST(ArmatureFileReaderTest, ReadsTheDocumentedExampleWithDefaultsAndResolvedNames) {
    std::vector<ArmatureData> armatures;
    std::string error;
    ASSERT_TRUE(readArmatureFile(exampleText(), armatures, error)) << error;
    ASSERT_EQ(armatures.size(), 2u);
    const ArmatureData& star = armatures[0];
    EXPECT_EQ(star.name, "star");
    ASSERT_EQ(star.bones.size(), 2u);
    const stage::BoneData& glow = star.bones[1];
    // The parent is stored as an index into bones, so 0 is the body, listed first. This works
    // because a parent has to be listed before its children.
    EXPECT_EQ(glow.parent, 0);
    EXPECT_EQ(glow.zOrder, -1);
    EXPECT_EQ(glow.rest.opacity, 128);
    EXPECT_EQ(glow.displayIndex, 0);
    ASSERT_EQ(glow.displays.size(), 2u);
    EXPECT_EQ(glow.displays[0].picture, "star/glow.png");
    EXPECT_EQ(glow.displays[0].anchor, stage::Vec2(0.5f, 0.5f));
    // A display without a picture still takes up a slot, so the indices of the slots after it do
    // not shift.
    EXPECT_TRUE(glow.displays[1].picture.empty());

    const stage::MovementData* fly = star.findMovement("star_fly");
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->durationFrames, 10);
    EXPECT_FALSE(fly->loop);
    EXPECT_EQ(fly->blendFrames, 0);
    // One entry for each bone, giving its index in tracks: the body uses tracks[0], and -1 says
    // that glow has no track in this movement.
    EXPECT_EQ(fly->trackOfBone, (std::vector<int>{0, -1}));
    const stage::BoneKeyframe& first = fly->tracks[0].keyframes[0];
    EXPECT_EQ(first.tween, stage::TweenEasing::SineOut);
    EXPECT_EQ(first.pose.scaleX, 1.0f); // left out: the bone's rest value
    // An empty optional is kept apart from any index, so a keyframe that says nothing about the
    // display differs from one that picks a slot, as the second keyframe of star_pulse picks slot
    // 1.
    EXPECT_FALSE(first.displayIndex.has_value());
    EXPECT_EQ(fly->tracks[0].keyframes[1].pose.rotation, 90.0f);
    ASSERT_EQ(fly->events.size(), 1u);
    EXPECT_EQ(fly->events[0].name, "to_fly");
    // The file names the bone; the reader stores its index, here 0 for the body.
    EXPECT_EQ(fly->events[0].bone, 0);

    const stage::MovementData* pulse = star.findMovement("star_pulse");
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->loop);
    EXPECT_EQ(pulse->blendFrames, 2);
    EXPECT_EQ(pulse->frameRate, 60.0f);
    EXPECT_EQ(pulse->tracks[0].keyframes[1].displayIndex, std::optional<int>(1));
    EXPECT_EQ(pulse->tracks[0].keyframes[1].tween, stage::TweenEasing::Hold);
    EXPECT_EQ(armatures[1].bones[0].rest.x, 10.0f);
}

TEST(ArmatureFileReaderTest, EventsAreKeptInFrameOrder) {
    std::vector<ArmatureData> armatures;
    std::string error;
    ASSERT_TRUE(readArmatureFile(R"({"format": "quellmoor-armature", "version": 1, "armatures": [{"name": "a",
        "bones": [{"name": "b"}], "movements": [{"name": "m", "duration": 9, "events": [
          {"frame": 7, "bone": "b", "name": "late"}, {"frame": 2, "bone": "b", "name": "early"},
          {"frame": 7, "bone": "b", "name": "late2"}]}]}]})",
                                 armatures, error))
        << error;
    const auto& events = armatures[0].movements[0].events;
    // The frames arrive as 7, 2, 7. Sorting gives early, late, late2: the two events at frame 7
    // must keep their file order, so the sort has to be stable.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "early");
    EXPECT_EQ(events[1].name, "late");
    EXPECT_EQ(events[2].name, "late2");
}

// Wraps the members of a single armature in an otherwise valid file, so that a refusal can come
// only from what the caller passed. The braces around the armature are added here; callers leave
// them out.
std::string fileWith(const std::string& armatureMembers) {
    return R"({"format": "quellmoor-armature", "version": 1, "armatures": [{)" + armatureMembers + "}]}";
}

// A valid armature start for the movement cases. Its one bone has one empty display, so display 0
// exists and display 3 does not. There is no comma at the end, which is why the texts appended to
// it begin with one.
const std::string kBones = R"("name": "a", "bones": [{"name": "b", "displays": [{}]}])";

TEST(ArmatureFileReaderTest, RefusesDamagedFilesSayingWhereTheProblemIs) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Each expected text is a fragment of the message, often with the path to the fault, such as
    // movement "m", track "b", keyframe 1. Some rows mark exact limits. With a duration of 4 the
    // range is 0..4 with both ends included, so a keyframe at frame 5 is refused. Two keyframes at
    // frame 2 are refused as well, since frames must strictly increase. Parents must come earlier
    // in the list, so bone "b" may not name "c" when "c" follows it, which also rules out cycles.
    const Case cases[] = {
        {"", "not valid JSON at offset 0"},
        {R"({"format": "quellmoor-armature", "version": 1, "armatures": [)", "not valid JSON"},
        {"[]", "must be a JSON object"},
        {R"({"version": 1, "armatures": []})", "\"format\" is missing"},
        {R"({"format": "other", "version": 1, "armatures": []})",
         "\"format\" must be \"quellmoor-armature\""},
        {R"({"format": "quellmoor-armature", "version": 2, "armatures": []})", "\"version\" 2 is not known"},
        {R"({"format": "quellmoor-armature", "version": 1, "armatures": []})", "at least one armature"},
        {R"({"format": "quellmoor-armature", "version": 1, "armature": []})", "at least one armature"},
        {fileWith(R"("name": "a")"), "armature \"a\": \"bones\" must list at least one bone"},
        {fileWith(R"("bones": [{"name": "b"}])"), "armature 0: \"name\" is missing"},
        {R"({"format": "quellmoor-armature", "version": 1, "armatures": [{"name": "a", "bones": [{"name": "b"}]},
            {"name": "a", "bones": [{"name": "b"}]}]})",
         "unique within a file"},
        {fileWith(R"("name": "a", "bones": [{"name": "b"}, {"name": "b"}])"),
         "bone names must be non-empty and unique"},
        {fileWith(R"("name": "a", "bones": [{"name": "b", "parent": "c"}, {"name": "c"}])"),
         "armature \"a\", bone \"b\": parent \"c\" must be a bone listed before this one"},
        {fileWith(R"("name": "a", "bones": [{"name": "b", "display": 1, "displays": [{}]}])"),
         "\"display\" must be -1 or the index"},
        {fileWith(R"("name": "a", "bones": [{"name": "b", "scalex": 2}])"),
         "bone \"b\": unknown field \"scalex\""},
        {fileWith(R"("name": "a", "bones": [{"name": "b", "x": "10"}])"), "\"x\" must be a number"},
        {fileWith(R"("name": "a", "bones": [{"name": "b", "opacity": 300}])"), "\"opacity\" must be 0..255"},
        {fileWith(R"("name": "a", "bones": [{"name": "b", "displays": [{"picture": 3}]}])"),
         "bone \"b\", display 0: \"picture\" must be a text"},
        {fileWith(kBones + R"(, "movements": [{"name": "m", "duration": 0}])"),
         "movement \"m\": \"duration\" must be at least 1"},
        {fileWith(kBones + R"(, "movements": [{"name": "m"}])"), "\"duration\" is missing"},
        {fileWith(kBones + R"(, "movements": [{"name": "m", "duration": 4, "frameRate": 0}])"),
         "\"frameRate\" must be above 0"},
        {fileWith(kBones + R"(, "movements": [{"name": "m", "duration": 4}, {"name": "m", "duration": 4}])"),
         "movement names must be non-empty and unique"},
        {fileWith(
             kBones +
             R"(, "movements": [{"name": "m", "duration": 4, "tracks": [{"bone": "z", "keyframes": [{"frame": 0}]}]}])"),
         "there is no bone \"z\""},
        {fileWith(
             kBones +
             R"(, "movements": [{"name": "m", "duration": 4, "tracks": [{"bone": "b", "keyframes": []}]}])"),
         "at least one keyframe"},
        {fileWith(kBones + R"(, "movements": [{"name": "m", "duration": 4, "tracks": [
            {"bone": "b", "keyframes": [{"frame": 0}]}, {"bone": "b", "keyframes": [{"frame": 0}]}]}])"),
         "has a track already"},
        {fileWith(kBones +
                  R"(, "movements": [{"name": "m", "duration": 4, "tracks": [{"bone": "b", "keyframes": [
            {"frame": 2}, {"frame": 2}]}]}])"),
         "movement \"m\", track \"b\", keyframe 1: keyframes must be listed by increasing frame"},
        {fileWith(
             kBones +
             R"(, "movements": [{"name": "m", "duration": 4, "tracks": [{"bone": "b", "keyframes": [{"frame": 5}]}]}])"),
         "\"frame\" must lie within 0..4"},
        {fileWith(
             kBones +
             R"(, "movements": [{"name": "m", "duration": 4, "tracks": [{"bone": "b", "keyframes": [{"frame": 0, "display": 3}]}]}])"),
         "the index of one of the bone's displays"},
        {fileWith(
             kBones +
             R"(, "movements": [{"name": "m", "duration": 4, "tracks": [{"bone": "b", "keyframes": [{"frame": 0, "tween": "bounce"}]}]}])"),
         "\"tween\" must be hold, linear, sineIn, sineOut or sineInOut"},
        {fileWith(
             kBones +
             R"(, "movements": [{"name": "m", "duration": 4, "events": [{"frame": 1, "bone": "z", "name": "e"}]}])"),
         "event 0: there is no bone \"z\""},
        {fileWith(
             kBones +
             R"(, "movements": [{"name": "m", "duration": 4, "events": [{"frame": 9, "bone": "b", "name": "e"}]}])"),
         "\"frame\" must lie within 0..4"},
        {fileWith(kBones +
                  R"(, "movements": [{"name": "m", "duration": 4, "events": [{"frame": 1, "bone": "b"}]}])"),
         "\"name\" is missing"},
    };
    for (const Case& c : cases) {
        // The texts have no names of their own, so the text itself marks the failing row in the
        // test output.
        SCOPED_TRACE(c.text);
        // Starts with one element on purpose: finding the list empty afterwards proves that a
        // failed read clears it, where an untouched list would still hold one.
        std::vector<ArmatureData> armatures(1);
        std::string error;
        EXPECT_FALSE(readArmatureFile(c.text, armatures, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_TRUE(armatures.empty());
    }
}

} // namespace

namespace {

TEST(ArmatureFileReaderTest, TheDocumentedExampleIsTheFixture) {
    const std::string example = testsupport::documentedExample("## Animation files");
    // Two empty texts would compare equal, so the example must first be shown to have been found
    // under its heading.
    ASSERT_FALSE(example.empty());
    // The comparison is exact, spaces and line breaks included, so a change to the fixture has to
    // be made in the documentation too, and the other way round.
    EXPECT_EQ(example, exampleText());
}

} // namespace
