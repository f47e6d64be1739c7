/*
 * Checks what sprites send to the renderer by drawing frames on a null backend and reading back
 * its draw records. The fixture sets up the backend, the design resolution and a scene, in that
 * order, and makes plain white textures whose names identify them in the records. Tests change a
 * sprite, draw a frame and compare the recorded transform, source rectangle and colour. Warnings
 * can be collected through the log sink.
 */
#include "stage/Sprite.h"

#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/TextureCache.h"
#include "stage/backend/null/NullBackend.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using stage::DrawRecord;

class SpriteTest : public ::testing::Test {
protected:
    // The window has the same size as the design resolution, so one design unit is one window
    // pixel unless a test installs another size.
    void SetUp() override { install({720, 1280}); }
    void TearDown() override {
        // The sink may hold a pointer to this fixture, so it is taken out before the fixture goes
        // away.
        stage::setLogSink({});
        stage::Director::getInstance().reset();
    }

    void install(stage::Size frame) {
        stage::Director& director = stage::Director::getInstance();
        auto backend = std::make_unique<stage::NullBackend>(frame);
        // The raw pointer is fetched before the move empties the unique_ptr. The director then
        // owns the backend, so the pointer is good until the next reset.
        backend_ = backend.get();
        director.setBackend(std::move(backend));
        director.setDesignResolutionSize(720, 1280, stage::ResolutionPolicy::FixedWidth);
        scene_ = stage::Scene::create();
        director.runWithScene(scene_);
    }

    // A width x height picture; every pixel opaque white.
    static stage::Texture* picture(int width, int height, const std::string& name) {
        // Four bytes a pixel, all 255, so that a recorded colour is the sprite's tint alone.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 255);
        return stage::Texture::createWithPixels(width, height, rgba.data(), name);
    }

    // Returns a reference into the renderer's record of the last frame. Copy whatever has to be
    // compared with a later frame.
    const std::vector<DrawRecord>& drawFrame() {
        stage::Director::getInstance().mainLoopWithDelta(1.0f / 60.0f);
        return backend_->nullRenderer().lastFrame();
    }

    void captureWarnings() {
        stage::setLogSink([this](stage::LogLevel level, const std::string&, const std::string& message) {
            // Lower levels are dropped, so tests can count warnings without being upset by
            // ordinary messages.
            if (level >= stage::LogLevel::Warning) {
                warnings_.push_back(message);
            }
        });
    }

    stage::NullBackend* backend_ = nullptr;
    stage::Scene* scene_ = nullptr;
    std::vector<std::string> warnings_;
};

TEST_F(SpriteTest, DrawsItsTextureCentredOnItsPositionInWindowPixels) {
    stage::Sprite* sprite = stage::Sprite::createWithTexture(picture(40, 20, "box"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), stage::Size(40, 20));
    sprite->setPosition(100, 200);
    scene_->addChild(sprite);

    const auto& frame = drawFrame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].kind, DrawRecord::Kind::Texture);
    EXPECT_EQ(frame[0].textureName(), "box");
    EXPECT_EQ(frame[0].sourceRect, stage::Rect(0, 0, 40, 20));
    EXPECT_FLOAT_EQ(frame[0].windowCenter().x, 100.0f);
    EXPECT_FLOAT_EQ(frame[0].windowCenter().y, 200.0f);
    EXPECT_EQ(frame[0].color, (stage::Color4B{255, 255, 255, 255}));
}

TEST_F(SpriteTest, DesignUnitsAreScaledToALargerScreen) {
    // SetUp has already installed the 720-wide window; it is torn down before the larger one goes
    // in.
    stage::Director::getInstance().reset();
    install({1080, 1920});
    stage::Sprite* sprite = stage::Sprite::createWithTexture(picture(40, 20, "box"));
    sprite->setPosition(100, 200);
    sprite->setRotation(90); // clockwise: the 40-unit side now runs down the screen
    scene_->addChild(sprite);

    const auto& frame = drawFrame();
    ASSERT_EQ(frame.size(), 1u);
    // The width is fixed, so the scale is 1080 / 720 = 1.5 and the position (100, 200) becomes
    // (150, 300).
    EXPECT_FLOAT_EQ(frame[0].windowCenter().x, 150.0f);
    EXPECT_FLOAT_EQ(frame[0].windowCenter().y, 300.0f);
    stage::Rect box = frame[0].nodeToWindow.applyToRect({0, 0, 40, 20});
    EXPECT_NEAR(box.size.width, 30.0f, 1e-3f);
    EXPECT_NEAR(box.size.height, 60.0f, 1e-3f);
    // The picture's top-left corner (node (0, 20)) swings to the top-right.
    stage::Vec2 topLeft = frame[0].nodeToWindow.apply({0, 20});
    // From the centre the corner lies at (-20, 10). A clockwise quarter turn makes that (10, 20),
    // the scale (15, 30), and adding the centre gives (165, 330).
    EXPECT_NEAR(topLeft.x, 165.0f, 1e-3f);
    EXPECT_NEAR(topLeft.y, 330.0f, 1e-3f);
}

TEST_F(SpriteTest, ChildrenDrawByZOrderAroundTheirParent) {
    stage::Sprite* parent = stage::Sprite::createWithTexture(picture(4, 4, "parent"));
    scene_->addChild(parent);
    parent->addChild(stage::Sprite::createWithTexture(picture(4, 4, "above")), 1);
    parent->addChild(stage::Sprite::createWithTexture(picture(4, 4, "below")), -1);
    parent->addChild(stage::Sprite::createWithTexture(picture(4, 4, "above-later")), 1);
    parent->addChild(stage::Sprite::createWithTexture(picture(4, 4, "level")), 0);

    std::vector<std::string> order;
    for (const DrawRecord& record : drawFrame()) {
        order.push_back(record.textureName());
    }
    // Negative orders come before the parent itself, zero and above after it. Equal orders keep
    // the order of adding, and "level" is drawn before "above" although it was added last.
    EXPECT_EQ(order, (std::vector<std::string>{"below", "parent", "level", "above", "above-later"}));
}

TEST_F(SpriteTest, TintIsColourTimesDisplayedOpacity) {
    stage::Sprite* parent = stage::Sprite::createWithTexture(picture(4, 4, "parent"));
    stage::Sprite* child = stage::Sprite::createWithTexture(picture(4, 4, "child"));
    scene_->addChild(parent);
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 128, 0});
    child->setOpacity(128);
    child->setColor({100, 200, 255});

    // Declared with plain auto, so this is a copy of the records and can be assigned again from
    // the second frame.
    auto frame = drawFrame();
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].color, (stage::Color4B{255, 128, 0, 128}));
    // The child's values are multiplied by the parent's and divided by 255: green 200 * 128 / 255
    // is 100, blue 255 * 0 is 0, and opacity 128 * 128 / 255 is 64.
    EXPECT_EQ(frame[1].color, (stage::Color4B{100, 100, 0, 64}));

    parent->setCascadeEnabled(false);
    frame = drawFrame();
    ASSERT_EQ(frame.size(), 2u);
    // With the cascade off the child shows its own colour and opacity, untouched by the parent's.
    EXPECT_EQ(frame[1].color, (stage::Color4B{100, 200, 255, 128}));
}

TEST_F(SpriteTest, InvisibleAndFullyTransparentSpritesDrawNothing) {
    stage::Sprite* hidden = stage::Sprite::createWithTexture(picture(4, 4, "hidden"));
    hidden->setVisible(false);
    stage::Sprite* clear = stage::Sprite::createWithTexture(picture(4, 4, "clear"));
    clear->setOpacity(0);
    scene_->addChild(hidden);
    scene_->addChild(clear);
    scene_->addChild(stage::Sprite::create()); // empty: a container

    EXPECT_TRUE(drawFrame().empty());
}

TEST_F(SpriteTest, TextureRectSetsTheContentSizeAndIsCutToThePicture) {
    stage::Texture* sheet = picture(64, 32, "sheet");
    stage::Sprite* sprite = stage::Sprite::createWithTexture(sheet, {32, 0, 16, 32});
    EXPECT_EQ(sprite->getContentSize(), stage::Size(16, 32));
    scene_->addChild(sprite);
    ASSERT_EQ(drawFrame().size(), 1u);
    EXPECT_EQ(drawFrame()[0].sourceRect, stage::Rect(32, 0, 16, 32));

    captureWarnings();
    // The rectangle reaches to (80, 48) on a picture of 64 x 32, so 16 x 16 of it remain. The
    // content size follows the cut rectangle, not the requested one, and a single warning names
    // the texture.
    sprite->setTextureRect({48, 16, 32, 32});
    EXPECT_EQ(sprite->getTextureRect(), stage::Rect(48, 16, 16, 16));
    EXPECT_EQ(sprite->getContentSize(), stage::Size(16, 16));
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("sheet"), std::string::npos);
}

TEST_F(SpriteTest, FlipsMirrorThePictureInPlace) {
    stage::Sprite* sprite = stage::Sprite::createWithTexture(picture(40, 20, "box"));
    sprite->setPosition(100, 200);
    scene_->addChild(sprite);
    // Stored by value, since it is compared with the frames drawn after the flips.
    stage::AffineTransform plain = drawFrame()[0].nodeToWindow;

    sprite->setFlipX(true);
    stage::AffineTransform flippedX = drawFrame()[0].nodeToWindow;
    // A flip trades places within the sprite's own box: the left edge lands where the right edge
    // was, and the sprite itself does not move.
    EXPECT_EQ(flippedX.apply({0, 0}), plain.apply({40, 0}));
    EXPECT_EQ(flippedX.apply({40, 20}), plain.apply({0, 20}));

    // Undone first, so that the vertical flip is seen on its own.
    sprite->setFlipX(false);
    sprite->setFlipY(true);
    stage::AffineTransform flippedY = drawFrame()[0].nodeToWindow;
    EXPECT_EQ(flippedY.apply({0, 0}), plain.apply({0, 20}));
    EXPECT_EQ(drawFrame()[0].windowCenter(), plain.apply({20, 10}));
}

TEST_F(SpriteTest, AMissingPictureGivesNullAndNamesTheFile) {
    captureWarnings();
    EXPECT_EQ(stage::Sprite::create("no/such/picture.png"), nullptr);
    EXPECT_EQ(stage::Sprite::create("no/such/picture.png", {0, 0, 4, 4}), nullptr);
    ASSERT_FALSE(warnings_.empty());
    EXPECT_NE(warnings_[0].find("no/such/picture.png"), std::string::npos);

    // A texture that failed to load upstream still gives a usable, empty sprite.
    stage::Sprite* empty = stage::Sprite::createWithTexture(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), stage::Size(0, 0));
}

TEST_F(SpriteTest, PicturesComeFromTheTextureCache) {
    // Putting the picture in the cache under this name lets create find it without a file on disk.
    stage::Director::getInstance().getTextureCache().addTexture("ui/star.png", picture(8, 8, "ui/star.png"));
    stage::Sprite* a = stage::Sprite::create("ui/star.png");
    stage::Sprite* b = stage::Sprite::create("ui/star.png", {0, 0, 4, 8});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(b->getContentSize(), stage::Size(4, 8));
    // The one texture is the one made by picture above; neither of the two sprites may cause
    // another.
    EXPECT_EQ(backend_->texturesCreated(), 1);
}

} // namespace
