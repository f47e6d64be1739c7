#include "stage/TextureCache.h"

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/backend/null/NullBackend.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::Director::getInstance().setBackend(std::make_unique<stage::NullBackend>());
        savedSearchPaths_ = stage::FileUtils::getInstance().getSearchPaths();
        stage::FileUtils::getInstance().setSearchPaths({QUELLMOOR_SOURCE_DIR "/tests/stage/ui/fixtures"});
        stage::setLogSink([this](stage::LogLevel, const std::string& tag, const std::string& message) {
            lines.push_back(tag + ": " + message);
        });
    }
    void TearDown() override {
        stage::setLogSink({});
        stage::FileUtils::getInstance().setSearchPaths(savedSearchPaths_);
        stage::Director::getInstance().reset();
    }

    stage::TextureCache& cache() { return stage::Director::getInstance().getTextureCache(); }

    std::vector<std::string> lines;

private:
    std::vector<std::string> savedSearchPaths_;
};

TEST_F(TextureCacheTest, APictureIsLoadedOnceAndShared) {
    stage::Texture* first = cache().addImage("UI/demo/icon.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache().addImage("UI/demo/icon.png"), first);
    EXPECT_EQ(cache().getTextureForKey("UI/demo/icon.png"), first);
    EXPECT_TRUE(lines.empty());
}

TEST_F(TextureCacheTest, APictureThatCannotBeLoadedIsOneLineNamingIt) {
    struct Case {
        const char* path;
        const char* problem;
    };
    for (Case c :
         {Case{"UI/demo/missing.png", "texture: UI/demo/missing.png: picture not found in the search paths"},
          Case{"UI/Demo_UI.ExportJson", "texture: UI/Demo_UI.ExportJson: not a readable picture"}}) {
        SCOPED_TRACE(c.path);
        lines.clear();
        EXPECT_EQ(cache().addImage(c.path), nullptr);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(c.problem, 0), 0u) << lines[0];
        EXPECT_EQ(cache().getTextureForKey(c.path), nullptr);
    }
}

} // namespace
