#include "stage/backend/null/NullBackend.h"

#include "stage/Director.h"
#include "stage/RefPtr.h"
#include "stage/Texture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kPath = "Bubble/hong/hong_bubble_static.png"; // too long for a string's own buffer

class NullRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<stage::NullBackend>();
        renderer_ = &backend->nullRenderer();
        stage::Director::getInstance().setBackend(std::move(backend));
    }
    void TearDown() override { stage::Director::getInstance().reset(); }

    // A texture held by nothing but the returned reference (no release pool).
    static stage::Texture* ownedTexture(const std::string& name) {
        std::vector<std::uint8_t> rgba(4 * 4 * 4, 255);
        auto* texture = new stage::Texture();
        EXPECT_TRUE(texture->init(4, 4, rgba.data(), name));
        return texture;
    }

    void emptyFrame() {
        renderer_->beginFrame(720, 1280, {});
        renderer_->endFrame();
    }

    stage::NullRenderer* renderer_ = nullptr;
};

TEST_F(NullRendererTest, RecordsTexturesAndRectanglesInDrawOrder) {
    stage::RefPtr<stage::Texture> texture(ownedTexture(kPath));
    texture->release(); // the RefPtr's reference is the only one
    renderer_->beginFrame(720, 1280, {});
    renderer_->drawTexture(*texture, {{0, 0}, {4, 4}}, stage::AffineTransform::translation(10, 20),
                           {255, 255, 255, 255});
    renderer_->fillRect({{0, 0}, {8, 6}}, stage::AffineTransform::translation(100, 200), {1, 2, 3, 4});
    EXPECT_TRUE(renderer_->lastFrame().empty()) << "a frame shows only once it is finished";
    renderer_->endFrame();

    const std::vector<stage::DrawRecord>& frame = renderer_->lastFrame();
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].kind, stage::DrawRecord::Kind::Texture);
    EXPECT_EQ(frame[0].texture.get(), texture.get());
    EXPECT_EQ(frame[0].textureName(), kPath);
    EXPECT_EQ(frame[0].windowCenter(), stage::Vec2(12, 22));
    EXPECT_EQ(frame[1].kind, stage::DrawRecord::Kind::Rect);
    EXPECT_EQ(frame[1].texture.get(), nullptr);
    EXPECT_EQ(frame[1].textureName(), "");
    EXPECT_EQ(frame[1].windowCenter(), stage::Vec2(104, 203));
    EXPECT_EQ(renderer_->framesDrawn(), 1);
}

// A test may read the last frame after the scene that drew it is gone: the record must not point
// at a freed texture, and must let go of it once a newer frame replaces it.
TEST_F(NullRendererTest, ARecordedFrameKeepsItsTexturesUntilTheNextFrame) {
    stage::Texture* texture = ownedTexture(kPath);
    renderer_->beginFrame(720, 1280, {});
    renderer_->drawTexture(*texture, {{0, 0}, {4, 4}}, {}, {255, 255, 255, 255});
    renderer_->drawTexture(*texture, {{0, 0}, {2, 2}}, {}, {255, 255, 255, 255});
    renderer_->endFrame();
    EXPECT_EQ(texture->getReferenceCount(), 3u);

    texture->release(); // the recorded frame is all that holds it now
    ASSERT_EQ(renderer_->lastFrame().size(), 2u);
    EXPECT_EQ(renderer_->lastFrame()[1].textureName(), kPath);

    stage::RefPtr<stage::Texture> watcher(renderer_->lastFrame()[0].texture.get());
    emptyFrame();
    EXPECT_TRUE(renderer_->lastFrame().empty());
    EXPECT_EQ(watcher->getReferenceCount(), 1u) << "the replaced frame still holds the texture";
}

} // namespace
