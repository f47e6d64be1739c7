/*
 * Draws single frames through a null renderer and inspects the records it keeps, instead of
 * looking at pixels. The design size of 720 by 1280 is shown on a 1080 by 1920 screen, so one
 * design unit is 1.5 pixels in each direction. Records hold rectangles in node units plus a
 * transform to the window, and the tests combine the two to get screen positions.
 */
#include "stage/ColorLayer.h"

#include "stage/Director.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/backend/null/NullBackend.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using stage::DrawRecord;

class ColorLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::Director& director = stage::Director::getInstance();
        auto backend = std::make_unique<stage::NullBackend>(stage::Size{1080, 1920});
        // The raw pointer is taken before ownership moves to the Director. It is valid only until
        // TearDown resets the Director.
        backend_ = backend.get();
        director.setBackend(std::move(backend));
        director.setDesignResolutionSize(720, 1280, stage::ResolutionPolicy::FixedWidth);
        scene_ = stage::Scene::create();
        director.runWithScene(scene_);
    }
    void TearDown() override { stage::Director::getInstance().reset(); }

    // Returns a reference to the renderer's own list. A test that draws more than once copies it
    // into a plain auto variable instead of binding to it.
    const std::vector<DrawRecord>& drawFrame() {
        stage::Director::getInstance().mainLoopWithDelta(1.0f / 60.0f);
        return backend_->nullRenderer().lastFrame();
    }

    stage::NullBackend* backend_ = nullptr;
    stage::Scene* scene_ = nullptr;
};

TEST_F(ColorLayerTest, AWindowSizedLayerCoversTheWholeScreen) {
    scene_->addChild(stage::ColorLayer::create({0, 0, 0, 128}));

    const auto& frame = drawFrame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].kind, DrawRecord::Kind::Rect);
    EXPECT_EQ(frame[0].color, (stage::Color4B{0, 0, 0, 128}));
    stage::Rect onScreen = frame[0].nodeToWindow.applyToRect(frame[0].sourceRect);
    EXPECT_EQ(onScreen, stage::Rect(0, 0, 1080, 1920));
}

TEST_F(ColorLayerTest, ASizedLayerSitsWithItsCornerAtItsPosition) {
    stage::ColorLayer* layer = stage::ColorLayer::create({10, 20, 30, 255}, 100, 50);
    ASSERT_NE(layer, nullptr);
    layer->setPosition(200, 400);
    scene_->addChild(layer);

    const auto& frame = drawFrame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].sourceRect, stage::Rect(0, 0, 100, 50));
    // At 1.5 pixels per unit, the position 200, 400 lands on 300, 600 and the size 100 by 50
    // becomes 150 by 75. The position is that of the corner, with no shift by half the size.
    EXPECT_EQ(frame[0].nodeToWindow.applyToRect(frame[0].sourceRect), stage::Rect(300, 600, 150, 75));
}

TEST_F(ColorLayerTest, ItsAlphaIsAnOpacityThatFadesAndCascades) {
    stage::ColorLayer* layer = stage::ColorLayer::create({255, 0, 0, 128}, 100, 100);
    EXPECT_EQ(layer->getOpacity(), 128);
    EXPECT_EQ(layer->getColor(), (stage::Color3B{255, 0, 0}));
    // Two by two pixels at four bytes each make 16 bytes, all 255: opaque white. Any tint in the
    // child's record therefore comes from the layer.
    std::vector<std::uint8_t> white(16, 255);
    stage::Sprite* child =
        stage::Sprite::createWithTexture(stage::Texture::createWithPixels(2, 2, white.data(), "w"));
    layer->addChild(child);
    scene_->addChild(layer);

    auto frame = drawFrame();
    ASSERT_EQ(frame.size(), 2u);
    // The layer's own fill is record 0 and the child follows it. The child inherits both the red
    // tint and the opacity of 128.
    EXPECT_EQ(frame[1].color, (stage::Color4B{255, 0, 0, 128}));

    layer->setOpacity(0); // faded out: the fill is skipped, the child fades with it
    frame = drawFrame();
    EXPECT_TRUE(frame.empty());
}

} // namespace
