#include "data/HCSVFile.h"

#include "data/GameDataTestFixture.h"

namespace {

using Cells = std::vector<std::string>;

TEST(HCSVFileSplitTest, CutsALineIntoCells) {
    const struct {
        const char* line;
        Cells cells;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a,b,", {"a", "b", ""}}, // a trailing separator gives a last, empty cell
        {",a", {"", "a"}},        // a leading separator gives an empty first cell
        {",,", {"", "", ""}},
        {"\"x,y\",z", {"x,y", "z"}},                // quoted cells hold separators
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},     // a doubled quote is one quote
        {"\"ab\"cd,e", {"abcd", "e"}},              // text after the closing quote is kept
        {"\"open,to the end", {"open,to the end"}}, // an unclosed quote runs to the line end
        {"\"\"", {""}},
        {"\"\",", {"", ""}},
        {"a\"b\",c", {"a\"b\"", "c"}}, // a quote inside a plain cell is plain text
        {"tail\r", {"tail\r"}},        // a CR stays part of the line
        {" a , b ", {" a ", " b "}},
    };
    HCSVFile file(",");
    for (const auto& c : cases) {
        Cells cells;
        file.split(cells, c.line);
        EXPECT_EQ(cells, c.cells) << '"' << c.line << '"';
    }
}

TEST(HCSVFileSplitTest, EveryCharacterOfTheSeparatorSetEndsACell) {
    HCSVFile file(",;");
    Cells cells;
    file.split(cells, "a;b,c");
    EXPECT_EQ(cells, (Cells{"a", "b", "c"}));
}

TEST(HCSVFileSplitTest, LinesAreCutAtRunsOfLineFeeds) {
    Cells lines;
    HCSVFile::StringSplit("\n\none\n\ntwo\r\nthree", lines, '\n');
    EXPECT_EQ(lines, (Cells{"one", "two\r", "three"}));
}

class HCSVFileTest : public GameDataTestFixture {};

TEST_F(HCSVFileTest, ReadsRowsSkippingBlankLinesAndKeepingCarriageReturns) {
    HCSVFile file(",");
    ASSERT_TRUE(file.openFile("reader/mixed.csv"));
    ASSERT_EQ(file.getRowCount(), 3);
    EXPECT_EQ(file.getColumnCount(), 3);
    EXPECT_EQ(file.getData(1, 1), "quoted, with comma");
    EXPECT_EQ(file.getData(1, 2), "7\r");
    EXPECT_EQ(file.getData(2, 0), "say \"hi\"");
    EXPECT_EQ(file.getData(2, 2), "") << "a short row reads as empty past its end";
    EXPECT_EQ(file.getData(-1, 0), "");
    EXPECT_EQ(file.getData(3, 0), "");
    EXPECT_EQ(file.getData(0, 3), "");
    EXPECT_EQ(file.getData(0, -1), "");
    EXPECT_EQ(file.findColsData(0, "plain"), 1);
    EXPECT_EQ(file.findColsData(2, "7"), -1) << "exact match only";
    EXPECT_EQ(file.findColsData(9, "plain"), -1);
}

TEST_F(HCSVFileTest, TheTextEndsAtTheFirstNulByte) {
    HCSVFile file(",");
    ASSERT_TRUE(file.openFile("reader/nul.csv"));
    ASSERT_EQ(file.getRowCount(), 2);
    EXPECT_EQ(file.getData(1, 0), "c");
    EXPECT_EQ(file.getData(1, 1), "");
}

TEST_F(HCSVFileTest, OpeningAppendsToTheRowsAlreadyRead) {
    HCSVFile file(",");
    ASSERT_TRUE(file.openFile("reader/nul.csv"));
    ASSERT_TRUE(file.openFile("reader/mixed.csv"));
    EXPECT_EQ(file.getRowCount(), 5);
    EXPECT_EQ(file.getData(2, 0), "key");
}

TEST_F(HCSVFileTest, AMissingFileIsReportedAndReadsNothing) {
    HCSVFile file(",");
    EXPECT_FALSE(file.openFile("reader/absent.csv"));
    EXPECT_EQ(file.getRowCount(), 0);
    EXPECT_EQ(warningsContaining("reader/absent.csv"), 1);
}

} // namespace
