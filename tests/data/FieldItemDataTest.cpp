/*
 * Checks that the tile and cover tables load from the fixtures, answer lookups by key and list
 * their animation files.
 */
#include "data/DownData.h"
#include "data/GameDataTestFixture.h"
#include "data/UpData.h"

namespace {

class FieldItemDataTest : public GameDataTestFixture {};

TEST_F(FieldItemDataTest, TileTypesReadAllTheirColumns) {
    DownData* tiles = DownData::SharedDownDate();
    tiles->initData();
    ASSERT_EQ(tiles->GetDownDate().size(), 2u);
    const Down_Ddata star = tiles->GetDownDateByKey("star");
    EXPECT_EQ(star.extra1, "star tile");
    EXPECT_EQ(star.armature, "star");
    EXPECT_EQ(star.armatureFile, "Down/star/star.ExportJson");
    EXPECT_EQ(star.armatureFileCount, 0);
    EXPECT_EQ(star.extra8, 4);
    // No row has this key; the lookup still returns a record, the ice one, so callers cannot
    // detect a miss by an empty key.
    EXPECT_EQ(tiles->GetDownDateByKey("none").key, "ice");
    EXPECT_EQ(tiles->GetDownDateByKey("none").armatureFile, "") << "short row";
}

TEST_F(FieldItemDataTest, CoverTypesNameNumberedFiles) {
    UpData* covers = UpData::SharedUpDate();
    covers->initData();
    EXPECT_EQ(covers->GetUpDateByKey("yunduo").armature, "yunduo");
    // Numbering starts at 1, and the number replaces both places in the path: folder and file
    // name.
    EXPECT_EQ(covers->getArmatureFilePaths(),
              (std::vector<std::string>{"Up/cloud1/cloud1.ExportJson", "Up/cloud2/cloud2.ExportJson"}));
}

} // namespace
