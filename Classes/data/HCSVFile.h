#pragma once
// Reads a comma-separated text file whole into rows of text cells. Cells may be quoted: a quoted
// cell holds separators, and a doubled quote inside it stands for one quote.

#include <string>
#include <vector>

/// A grid of text cells read from one or more CSV files.
class HCSVFile {
public:
    /// separator: the characters that end a cell (the game's files use ",").
    explicit HCSVFile(std::string separator = ",");

    /// Appends the rows of the file at path (found through the search paths). False, with one log
    /// line, when the file cannot be read.
    [[nodiscard]] bool openFile(const std::string& path);

    /// The cell at (row, col), or "" when either is out of range.
    const std::string& getData(int row, int col) const;
    /// The index of the first row whose cell in column col equals value exactly, or -1.
    int findColsData(int col, const std::string& value) const;

    /// Number of rows read so far (the header row included).
    int getRowCount() const { return static_cast<int>(rows_.size()); }
    /// The largest number of cells of any row read so far.
    int getColumnCount() const { return columnCount_; }

    /// Parses one line into its cells (appended to fields); an empty line gives no cells.
    void split(std::vector<std::string>& fields, const std::string& line) const;
    /// Cuts text into the parts between runs of ch; empty parts are dropped.
    static void StringSplit(const std::string& text, std::vector<std::string>& parts, char ch);

private:
    bool isSeparator(char c) const;
    std::vector<std::vector<std::string>> rows_;
    std::string separator_;
    int columnCount_ = 0;
};
