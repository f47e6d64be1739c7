/*
 * Checks the lookups of ArmatureData on an armature built by hand, with no file or scene involved.
 */
#include "stage/armature/ArmatureData.h"

#include <gtest/gtest.h>

namespace {

TEST(ArmatureDataTest, FindsBonesAndMovementsByNameAndListsEachPictureOnce) {
    stage::ArmatureData armature;
    armature.bones.resize(3);
    armature.bones[0].name = "body";
    armature.bones[0].displays = {{"a.png", {}, {}}, {"", {}, {}}};
    armature.bones[1].name = "arm";
    armature.bones[1].displays = {{"b.png", {}, {}}, {"a.png", {}, {}}};
    armature.bones[2].name = "leg";
    armature.movements.resize(1);
    armature.movements[0].name = "walk";
    EXPECT_EQ(armature.findBone("arm"), 1);
    EXPECT_EQ(armature.findBone("tail"), -1);
    EXPECT_EQ(armature.findMovement("walk"), &armature.movements[0]);
    EXPECT_EQ(armature.findMovement("run"), nullptr);
    // The slots hold a.png, an empty name, b.png and a.png again: the empty one is skipped, the
    // repeat dropped, and first appearance sets the order.
    EXPECT_EQ(armature.referencedFiles(), (std::vector<std::string>{"a.png", "b.png"}));
}

} // namespace
