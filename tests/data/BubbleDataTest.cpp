/*
 * Checks how CSV/Bubble.csv becomes bubble records, how a record is found by key, and how the
 * records expand into a list of animation file paths. The table is a process-wide object that
 * loads once, so a test that needs its own CSV or search path must set it up before the first call
 * of table(). The fixture's fresh state for each test makes that first call a real load.
 */
#include "data/BubbleData.h"

#include "data/GameDataTestFixture.h"

namespace {

class BubbleDataTest : public GameDataTestFixture {
protected:
    // Calls initData every time, which is cheap after the first load because the rows are kept;
    // only destroyInstance makes the next call read the file again.
    BubbleData& table() {
        BubbleData* data = BubbleData::SharedBubbleDate();
        data->initData();
        return *data;
    }
};

TEST_F(BubbleDataTest, RowsBecomeRecordsInFileOrder) {
    const std::vector<BUBBLE_DATA>& types = table().GetBubbleDate();
    ASSERT_EQ(types.size(), 4u);
    const BUBBLE_DATA& red = types[0];
    EXPECT_EQ(red.key, "red");
    EXPECT_EQ(red.color, "1");
    EXPECT_EQ(red.armature, "hong");
    EXPECT_EQ(red.nameMode, "0");
    EXPECT_EQ(red.armatureFile, "Bubble/hong/hong.ExportJson");
    EXPECT_EQ(red.armatureFileCount, 0);
    EXPECT_EQ(red.kind, 0);
    EXPECT_EQ(red.extra13, "first");
    EXPECT_EQ(red.cellI, 0);
    EXPECT_EQ(red.cellC, 0);
    EXPECT_EQ(types[1].nameMode, "1");
    EXPECT_EQ(types[1].kind, 6);
    EXPECT_EQ(types[3].armatureFileCount, 2) << "leading blanks, then the digits";
    EXPECT_EQ(types[3].kind, -1);
}

TEST_F(BubbleDataTest, AShortRowReadsAsEmptyTextAndZero) {
    const BUBBLE_DATA shortRow = table().GetBubbleDate()[2];
    EXPECT_EQ(shortRow.key, "short");
    EXPECT_EQ(shortRow.armature, "lan");
    EXPECT_EQ(shortRow.nameMode, "");
    EXPECT_EQ(shortRow.armatureFile, "");
    EXPECT_EQ(shortRow.kind, 0);
}

TEST_F(BubbleDataTest, LookupByKeyIsExactAndFallsBackToTheLastRecord) {
    EXPECT_EQ(table().GetBubbleDateByKey("gem").armature, "gem_%d");
    EXPECT_EQ(table().GetBubbleDateByKey("last").key, "last");
    EXPECT_EQ(table().GetBubbleDateByKey("Red").key, "last") << "case matters";
    // An empty key is no special case: it matches no row and gets the last record like any other
    // unknown key.
    EXPECT_EQ(table().GetBubbleDateByKey("").key, "last");
    EXPECT_EQ(table().GetBubbleDateByKey("nothing").armature, "zi");
}

TEST_F(BubbleDataTest, TheFileIsReadOnlyOnce) {
    table();
    // The temporary folder is searched before the fixtures, so a second read would find this file
    // and give one row instead of four.
    writeFile("CSV/Bubble.csv", "key\nother\n"); // found first from now on
    table().initData();
    EXPECT_EQ(table().GetBubbleDate().size(), 4u);
    BubbleData::destroyInstance();
    EXPECT_EQ(table().GetBubbleDate().size(), 1u) << "a new table reads the file again";
}

TEST_F(BubbleDataTest, AMissingTableIsEmptyAndLooksUpAnEmptyRecord) {
    // Dropping the fixtures folder leaves no Bubble.csv to find. table() runs twice below, yet the
    // failure is logged once.
    useSearchPaths({tempDir_});
    EXPECT_TRUE(table().GetBubbleDate().empty());
    const BUBBLE_DATA none = table().GetBubbleDateByKey("red");
    EXPECT_EQ(none.key, "");
    EXPECT_EQ(none.kind, 0);
    EXPECT_EQ(warningsContaining("CSV/Bubble.csv"), 1);
}

TEST_F(BubbleDataTest, ArmatureFilesArePlainOrNumberedFromOne) {
    // One path for the first row although its count is 0, three for the numbered row, an empty one
    // for the short row, and the same plain path twice for the last row, whose count is 2.
    const std::vector<std::string> expected = {
        "Bubble/hong/hong.ExportJson",
        "Gem/gem1/gem1.ExportJson",
        "Gem/gem2/gem2.ExportJson",
        "Gem/gem3/gem3.ExportJson",
        "",
        "Bubble/zi/zi.ExportJson",
        "Bubble/zi/zi.ExportJson",
    };
    EXPECT_EQ(table().getArmatureFilePaths(), expected);
}

TEST_F(BubbleDataTest, ANumberedPathTooLongIsLeftOutAndLogged) {
    writeFile("CSV/Bubble.csv",
              "key,c,a,,,,,,n,file,count\nlong,0,x,,,,,,1," + std::string(62, 'p') + "%d,12\n");
    const std::vector<std::string> paths = table().getArmatureFilePaths();
    EXPECT_EQ(paths.size(), 9u) << "1 to 9 fit in 63 characters, 10 to 12 do not";
    EXPECT_EQ(warningsContaining("more than the 63"), 3);
}

TEST_F(BubbleDataTest, AHugeFileCountIsCutAndLogged) {
    // A damaged count once made start-up register animation files without end.
    writeFile("CSV/Bubble.csv", "key,c,a,,,,,,n,file,count\nhuge,0,x,,,,,,1,Gem/g%d.ExportJson,2147483647\n");
    const std::vector<std::string> paths = table().getArmatureFilePaths();
    ASSERT_EQ(paths.size(), static_cast<std::size_t>(kMaxArmatureFileCount));
    EXPECT_EQ(paths.back(), "Gem/g" + std::to_string(kMaxArmatureFileCount) + ".ExportJson");
    EXPECT_EQ(warningsContaining("CSV/Bubble.csv: \"huge\" names 2147483647 numbered animation files"), 1);
}

} // namespace
