/*
 * Checks the display slots of a bone: how they grow, what switching does to the nodes in them, and
 * where a display is drawn relative to child bones. addDisplay fills a slot and
 * changeDisplayByIndex picks the one shown; the shown node is a child of the bone and the others
 * have no parent. Bones are built directly, without an armature, and join the scene only where
 * frames are run.
 */
#include "ArmatureTestSupport.h"
#include "stage/Sprite.h"

namespace {

using armature_test::ArmatureFixture;
using stage::Bone;
using stage::Sprite;

class BoneTest : public ArmatureFixture {
protected:
    std::vector<std::string> drawnPictures() {
        std::vector<std::string> names;
        for (const stage::DrawRecord& r : backend().nullRenderer().lastFrame()) {
            names.push_back(r.textureName());
        }
        return names;
    }
};

TEST_F(BoneTest, SlotsGrowOnDemandAndTheShownSlotIsReplacedAtOnce) {
    Bone* bone = Bone::create("arm");
    Sprite* star = Sprite::create("star/star.png");
    Sprite* glow = Sprite::create("star/glow.png");
    // Filling slot 2 of an empty bone makes three slots, with 0 and 1 empty. It does not select
    // the slot, so the index stays -1 and nothing is shown.
    bone->addDisplay(star, 2);
    EXPECT_EQ(bone->getDisplayCount(), 3);
    EXPECT_EQ(bone->getDisplayIndex(), -1);
    EXPECT_EQ(bone->getDisplayRenderNode(), nullptr);

    bone->changeDisplayByIndex(2, false);
    EXPECT_EQ(bone->getDisplayRenderNode(), star);
    EXPECT_EQ(star->getParent(), bone);
    EXPECT_EQ(bone->getContentSize(), stage::Size(40, 40));

    // Slot 2 is on show, so the new node must take the old one's place at once: star loses its
    // parent and the size drops from 40 to 20.
    bone->addDisplay(glow, 2);
    EXPECT_EQ(bone->getDisplayRenderNode(), glow);
    EXPECT_EQ(star->getParent(), nullptr);
    EXPECT_EQ(bone->getContentSize(), stage::Size(20, 20));

    bone->changeDisplayByIndex(0, false); // an empty slot
    EXPECT_EQ(bone->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(glow->getParent(), nullptr);
    EXPECT_EQ(bone->getContentSize(), stage::Size(0, 0));
}

TEST_F(BoneTest, AHiddenDisplayKeepsItsStateForWhenItIsShownAgain) {
    Bone* bone = Bone::create("arm");
    scene->addChild(bone);
    Sprite* star = Sprite::create("star/star.png");
    bone->addDisplay(star, 0);
    bone->addDisplay(Sprite::create("star/glow.png"), 1);
    bone->changeDisplayByIndex(0, false);
    int ticks = 0;
    star->schedule([&ticks](float) { ++ticks; }, "tick");
    runFrames(2);
    bone->changeDisplayByIndex(1, false);
    runFrames(2); // off stage: paused, not forgotten
    bone->changeDisplayByIndex(0, false);
    runFrames(2);
    // Two ticks before hiding and two after showing again. A schedule lost on hiding would give 2,
    // and one that ran on while hidden would give 6.
    EXPECT_EQ(ticks, 4);
}

TEST_F(BoneTest, ChildBonesAtZeroStayAboveADisplayShownLater) {
    Bone* parent = Bone::create("body");
    Bone* child = Bone::create("hand");
    child->addDisplay(Sprite::create("star/glow.png"), 0);
    child->changeDisplayByIndex(0, false);
    parent->addChild(child, 0);
    parent->addDisplay(Sprite::create("star/star.png"), 0);
    parent->changeDisplayByIndex(0, false); // arrives after the child bone
    scene->addChild(parent);
    runFrames(1);
    // The star must be drawn first although it was shown last; ordering by arrival alone would put
    // it over the hand.
    EXPECT_EQ(drawnPictures(), (std::vector<std::string>{"star/star.png", "star/glow.png"}));
}

} // namespace
