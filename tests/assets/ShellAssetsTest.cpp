// The loading screens' pictures and what the menu scene's loading registers and plays are in the
// resource folder.

#include "ResourceFolder.h"

#include <gtest/gtest.h>

namespace {

using asset_check::exists;
using asset_check::readText;

// EXPECT rather than ASSERT lets the loop run on, so one run reports each absent picture by its
// path.
TEST(ShellAssetsTest, TheLoadingPicturesExist) {
    for (const char* picture :
         {"UI/UI/bg/bg_main.jpg", "UI/UI/level/loading.png", "UI/UI/level/load_imge.png"}) {
        EXPECT_TRUE(exists(picture)) << picture;
    }
}

TEST(ShellAssetsTest, TheBoardsAnimationFilesAndTheMusicExist) {
    for (const char* file :
         {"MaoQiu/maoqiu_hong/maoqiu_hong.ExportJson", "MaoQiu/maoqiu_huang/maoqiu_huang.ExportJson",
          "MaoQiu/maoqiu_lan/maoqiu_lan.ExportJson", "Skill/fireball/fireball.ExportJson",
          "Skill/zhadan/zhadan.ExportJson", "Skill/caiqiu/caiqiu.ExportJson", "Skill/tube/tube.ExportJson",
          "Skill/ballRound/ballRound.ExportJson", "Skill/shandianEnd/shandianEnd.ExportJson",
          "Skill/glowEnd/glowEnd.ExportJson", "lightball/lightball.ExportJson", "coin/coin.ExportJson"}) {
        EXPECT_TRUE(exists(file)) << file;
    }
    // This is a plain text search, not a JSON lookup: the name must be written with exactly one
    // space after the colon, so reformatting the file can fail the test.
    EXPECT_NE(readText("sound/sound.json").find("\"name\": \"bgm\""), std::string::npos);
    // The path is spelled out here and not read from sound.json, so a renamed track must be
    // changed in both places.
    EXPECT_TRUE(exists("sound/bgm.mp3"));
}

} // namespace
