/*
 * Checks the director's texture cache against picture files in a fixtures folder: a path is loaded
 * once and then yields the same texture, and a failed load yields null with one log line. The
 * fixture supplies the search path and the logs vector in which the tests count lines.
 */
#include "stage/TextureCache.h"

#include "stage/Director.h"
#include "support/SceneWithFilesFixture.h"

#include <gtest/gtest.h>

namespace {

class TextureCacheTest : public testsupport::SceneWithFilesFixture {
protected:
    TextureCacheTest() : SceneWithFilesFixture({QUELLMOOR_SOURCE_DIR "/tests/stage/ui/fixtures"}) {}

    stage::TextureCache& cache() { return stage::Director::getInstance().getTextureCache(); }
};

TEST_F(TextureCacheTest, APictureIsLoadedOnceAndShared) {
    stage::Texture* first = cache().addImage("UI/demo/icon.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache().addImage("UI/demo/icon.png"), first);
    EXPECT_EQ(cache().getTextureForKey("UI/demo/icon.png"), first);
    EXPECT_TRUE(logs.empty());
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
        logs.clear();
        EXPECT_EQ(cache().addImage(c.path), nullptr);
        ASSERT_EQ(logs.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; text after the stated problem is left open.
        EXPECT_EQ(logs[0].rfind(c.problem, 0), 0u) << logs[0];
        EXPECT_EQ(cache().getTextureForKey(c.path), nullptr);
    }
}

TEST_F(TextureCacheTest, APictureThatCannotBeLoadedIsReportedOnceUntilTheCacheIsEmptied) {
    // The map names the same picture on every row: a damaged one must not fill the log.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(cache().addImage("UI/demo/missing.png"), nullptr);
    }
    EXPECT_EQ(logs.size(), 1u);
    // Emptying the cache also forgets which paths have failed, so the next request reports the
    // picture again: 1 line before, 2 after.
    cache().removeAllTextures();
    EXPECT_EQ(cache().addImage("UI/demo/missing.png"), nullptr);
    EXPECT_EQ(logs.size(), 2u);
    EXPECT_NE(cache().addImage("UI/demo/icon.png"), nullptr);
}

} // namespace
