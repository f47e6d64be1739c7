/*
 * Checks armatures as nodes on a running scene: the bone tree built from the data, the drawing
 * order, the sizes and a foreign node used as a display. Tests create an armature with
 * armatureOnStage, advance it with runFrames and then read the null renderer's record of the last
 * frame. That record changes only when a frame runs, so a change to the scene has to be followed
 * by runFrames before the draws are examined.
 */
#include "ArmatureTestSupport.h"
#include "stage/LabelAtlas.h"
#include "stage/Sprite.h"

namespace {

using armature_test::ArmatureFixture;
using stage::Armature;
using stage::DrawRecord;
using stage::Vec2;

class ArmatureTest : public ArmatureFixture {
protected:
    // Returns copies in drawing order. A picture that was not drawn gives an empty list, which is
    // how a hidden display is recognised.
    std::vector<DrawRecord> drawsOf(const std::string& picture) {
        std::vector<DrawRecord> found;
        for (const DrawRecord& r : backend().nullRenderer().lastFrame()) {
            if (r.textureName() == picture) {
                found.push_back(r);
            }
        }
        return found;
    }
};

// Compares with a tolerance because scaling and turning leave small rounding errors in the floats.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01);
    EXPECT_NEAR(actual.y, expected.y, 0.01);
}

TEST_F(ArmatureTest, CreatesTheNamedArmatureWithItsBoneTreeAndPictures) {
    Armature* star = armatureOnStage("star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getArmatureName(), "star");
    ASSERT_EQ(star->getBones().size(), 2u);
    stage::Bone* body = star->getBone("body");
    stage::Bone* glow = star->getBone("glow");
    ASSERT_TRUE(body && glow);
    EXPECT_EQ(glow->getParentBone(), body);
    EXPECT_EQ(glow->getArmature(), star);
    EXPECT_EQ(glow->getZOrder(), -1);
    EXPECT_EQ(glow->getOpacity(), 128);
    EXPECT_EQ(glow->getDisplayCount(), 2);
    auto* picture = dynamic_cast<stage::Sprite*>(body->getDisplayRenderNode());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getTexture()->getName(), "star/star.png");
    EXPECT_EQ(body->getContentSize(), stage::Size(40, 40)); // a bone is as large as its display
    EXPECT_EQ(star->getBone("tail"), nullptr);
}

TEST_F(ArmatureTest, UnknownNameGivesNullAndOneLogLine) {
    ASSERT_TRUE(stage::ArmatureDataManager::getInstance().addArmatureFileInfo("star/star.ExportJson"));
    // The file is registered first and the log emptied, so the one line counted below is about the
    // unknown name.
    logs.clear();
    EXPECT_EQ(Armature::create("comet"), nullptr);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("comet"), std::string::npos);
}

TEST_F(ArmatureTest, DrawsChildBonesBelowOrAboveTheirParentsDisplayAtTheArmaturesPlace) {
    Armature* star = armatureOnStage("star");
    star->setPosition(360, 640);
    runFrames(1);
    const std::vector<DrawRecord>& frameDraws = backend().nullRenderer().lastFrame();
    ASSERT_EQ(frameDraws.size(), 2u);
    EXPECT_EQ(frameDraws[0].textureName(), "star/glow.png"); // z-order -1 under the body's picture
    EXPECT_EQ(frameDraws[1].textureName(), "star/star.png");
    expectNear(frameDraws[0].windowCenter(), {360, 640});
    expectNear(frameDraws[1].windowCenter(), {360, 640});
    // The glow's rest opacity of 128 must arrive at the renderer as the alpha of its draw.
    EXPECT_EQ(frameDraws[0].color.a, 128);
}

TEST_F(ArmatureTest, SizeComesFromTheRestPoseAndTheBoundingBoxFollowsTheBones) {
    Armature* star = armatureOnStage("star");
    EXPECT_EQ(star->getContentSize(), stage::Size(40, 40));
    expectNear(star->getAnchorPoint(), {0.5f, 0.5f});
    star->setPosition(360, 640);
    // The anchor is the middle, so half of 40 is taken off each coordinate: 360 - 20 = 340 and 640
    // - 20 = 620.
    EXPECT_EQ(star->boundingBox(), stage::Rect(340, 620, 40, 40));

    star->getAnimation()->play("star_fly");
    runFrames(10); // body at (100, 50), scaled by 2, turned a quarter
    stage::Rect box = star->getBoundingBox();
    // The 40 wide picture is 80 wide at scale 2, so its lower corner lies 40 before its centre:
    // 100 - 40 = 60 and 50 - 40 = 10. A quarter turn leaves the box of a square unchanged.
    expectNear(box.origin, {360 + 60, 640 + 10});
    EXPECT_NEAR(box.size.width, 80, 0.01);
    EXPECT_NEAR(box.size.height, 80, 0.01);
    expectNear(drawsOf("star/star.png").at(0).windowCenter(), {460, 690});
}

TEST_F(ArmatureTest, ANodePutInAsDisplayIsDrawnInTheBonesPlace) {
    Armature* digit = armatureOnStage("digit");
    digit->setPosition(100, 200);
    stage::Bone* number = digit->getBone("number");
    stage::LabelAtlas* label = stage::LabelAtlas::create("12", "star/digits.png", 4, 8, '0');
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint({0.5f, 0.5f});
    // Slot 0 is the one shown, so the label takes effect at once and the bone takes on its size,
    // with no call to changeDisplayByIndex.
    number->addDisplay(label, 0);
    EXPECT_EQ(number->getDisplayRenderNode(), label);
    EXPECT_EQ(number->getContentSize(), label->getContentSize());
    digit->getAnimation()->play("digit_show");
    runFrames(1);
    std::vector<DrawRecord> cells = drawsOf("star/digits.png");
    ASSERT_EQ(cells.size(), 2u);
    // Each of the two characters is drawn as a cell of equal size, so the midpoint of their
    // centres is the centre of the label. With its anchor in the middle, that point falls on the
    // bone: 100 + 10 = 110.
    Vec2 middle = (cells[0].windowCenter() + cells[1].windowCenter()) * 0.5f;
    expectNear(middle, {110, 200}); // the bone sits 10 to the right of the armature's origin

    // Index -1 shows no display at all.
    number->changeDisplayByIndex(-1, false);
    runFrames(1);
    EXPECT_TRUE(drawsOf("star/digits.png").empty());
}

} // namespace
