/*
 * Draws digit labels cut from a fixed-cell picture and inspects the draw records that reach a null
 * backend. The fixture installs the backend, runs an empty scene and puts an in-memory picture in
 * the texture cache, so no image file is needed. Tests create a label, add it to the scene, run
 * one frame and compare source rectangles, window positions and colours. Warnings are collected
 * through the log sink, which lives only as long as the fixture.
 */
#include "stage/LabelAtlas.h"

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

// A picture of 3 x 4 cells of 10 x 20 pixels: '0'..'9' and then ':' in cell 10.
constexpr int kCellWidth = 10;
constexpr int kCellHeight = 20;

class LabelAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::Director& director = stage::Director::getInstance();
        auto backend = std::make_unique<stage::NullBackend>();
        // The director takes ownership in the next line, so the plain pointer has to be taken
        // first; it serves until the director is reset.
        backend_ = backend.get();
        director.setBackend(std::move(backend));
        scene_ = stage::Scene::create();
        director.runWithScene(scene_);
        // 30 x 80 pixels of four bytes each, 9600 in all, every one 255: opaque white.
        std::vector<std::uint8_t> rgba(3 * kCellWidth * 4 * kCellHeight * 4, 255);
        // Cached under the very name that digits() passes to create(), which is how the label
        // finds it.
        director.getTextureCache().addTexture(
            "fonts/digits.png", stage::Texture::createWithPixels(3 * kCellWidth, 4 * kCellHeight, rgba.data(),
                                                                 "fonts/digits.png"));
        stage::setLogSink([this](stage::LogLevel level, const std::string&, const std::string& message) {
            if (level >= stage::LogLevel::Warning) {
                warnings_.push_back(message);
            }
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture does.
        stage::setLogSink({});
        stage::Director::getInstance().reset();
    }

    // Runs one frame with no time passing and returns a reference to the renderer's own record
    // list, not a copy.
    const std::vector<DrawRecord>& drawFrame() {
        stage::Director::getInstance().mainLoopWithDelta(0.0f);
        return backend_->nullRenderer().lastFrame();
    }

    static stage::LabelAtlas* digits(const std::string& text) {
        return stage::LabelAtlas::create(text, "fonts/digits.png", kCellWidth, kCellHeight, '0');
    }

    stage::NullBackend* backend_ = nullptr;
    stage::Scene* scene_ = nullptr;
    std::vector<std::string> warnings_;
};

TEST_F(LabelAtlasTest, EachCharacterDrawsItsCellSideBySide) {
    stage::LabelAtlas* label = digits("47:");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), stage::Size(30, 20));
    label->setPosition(100, 50);
    scene_->addChild(label);

    const auto& frame = drawFrame();
    ASSERT_EQ(frame.size(), 3u);
    // '4' is cell 4 (row 1, column 1), '7' cell 7 (row 2, column 1), ':' cell 10 (row 3, column 1).
    EXPECT_EQ(frame[0].sourceRect, stage::Rect(10, 20, 10, 20));
    EXPECT_EQ(frame[1].sourceRect, stage::Rect(10, 40, 10, 20));
    EXPECT_EQ(frame[2].sourceRect, stage::Rect(10, 60, 10, 20));
    for (std::size_t i = 0; i < frame.size(); ++i) {
        EXPECT_EQ(frame[i].textureName(), "fonts/digits.png");
        // The label's position is its lower-left corner: the first 10 x 20 cell at (100, 50) is
        // centred on (105, 60), and the next ones follow 10 apart.
        EXPECT_EQ(frame[i].windowCenter(), stage::Vec2(105.0f + 10.0f * static_cast<float>(i), 60.0f));
    }
}

TEST_F(LabelAtlasTest, CharactersOutsideThePictureKeepTheirWidth) {
    // The shots label is written as "0 ": the space has no cell but still takes room.
    stage::LabelAtlas* label = digits("0 @\x80"
                                      "1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), stage::Size(50, 20));
    scene_->addChild(label);

    const auto& frame = drawFrame();
    // Just '0' and '1' are drawn. The space comes before '0', and '@' would be cell 16 (64 - 48)
    // while the picture ends at cell 11.
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].sourceRect, stage::Rect(0, 0, 10, 20));
    EXPECT_EQ(frame[1].sourceRect, stage::Rect(10, 0, 10, 20));
    // The '1' is the fifth character, so its centre is 4 * 10 + 5 = 45; skipped characters still
    // push it along.
    EXPECT_EQ(frame[1].windowCenter().x, 45.0f);
}

TEST_F(LabelAtlasTest, SetStringResizesAndTheNodeColourTints) {
    stage::LabelAtlas* label = digits("5");
    scene_->addChild(label);
    label->setString("120");
    EXPECT_EQ(label->getString(), "120");
    EXPECT_EQ(label->getContentSize(), stage::Size(30, 20));
    label->setColor({255, 0, 0});
    label->setOpacity(128);

    const auto& frame = drawFrame();
    ASSERT_EQ(frame.size(), 3u);
    for (const DrawRecord& record : frame) {
        EXPECT_EQ(record.color, (stage::Color4B{255, 0, 0, 128}));
    }

    label->setString("");
    // With no characters the width drops to 0, but the height stays one cell.
    EXPECT_EQ(label->getContentSize(), stage::Size(0, 20));
    EXPECT_TRUE(drawFrame().empty());
}

TEST_F(LabelAtlasTest, BadPicturesAndCellsAreRefusedWithALogLine) {
    EXPECT_EQ(stage::LabelAtlas::create("1", "fonts/missing.png", 10, 20, '0'), nullptr);
    EXPECT_EQ(stage::LabelAtlas::create("1", "fonts/digits.png", 0, 20, '0'), nullptr);
    EXPECT_EQ(stage::LabelAtlas::create("1", "fonts/digits.png", 10, -1, '0'), nullptr);
    EXPECT_GE(warnings_.size(), 3u);
    for (const std::string& warning : warnings_) {
        EXPECT_NE(warning.find("fonts/"), std::string::npos) << warning;
    }

    // Cells larger than the picture: the label exists, takes its room and draws nothing.
    warnings_.clear();
    // A 64-wide cell does not fit even once into the 30-pixel picture, so no character has a cell.
    // The size still comes from the cells: 2 * 64 by 128.
    stage::LabelAtlas* huge = stage::LabelAtlas::create("12", "fonts/digits.png", 64, 128, '0');
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(warnings_.size(), 1u);
    EXPECT_EQ(huge->getContentSize(), stage::Size(128, 128));
    scene_->addChild(huge);
    EXPECT_TRUE(drawFrame().empty());
}

} // namespace
