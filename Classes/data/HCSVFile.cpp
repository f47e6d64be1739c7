/*
 * Loads delimited text into a grid of string cells. A file is read whole, cut into lines, and each
 * line is parsed into cells that are appended as one row, so several files can be stacked in one
 * object. Rows may differ in length, which is why lookups check the column against the row at hand
 * and not against columnCount_.
 */
#include "data/HCSVFile.h"

#include "stage/FileUtils.h"

HCSVFile::HCSVFile(std::string separator) : separator_(std::move(separator)) {}

bool HCSVFile::openFile(const std::string& path) {
    std::string bytes;
    if (!stage::FileUtils::getInstance().readFile(path, bytes)) {
        return false; // the file reader has logged which file and why
    }
    // The text ends at the first NUL byte, as it always has for these tables.
    const std::size_t textEnd = bytes.find('\0');
    if (textEnd != std::string::npos) {
        bytes.resize(textEnd);
    }
    std::vector<std::string> lines;
    // Lines are cut before quotes are looked at, so a quoted cell cannot span lines. Blank lines
    // vanish here, so row numbers count only non-empty lines.
    StringSplit(bytes, lines, '\n');
    for (const std::string& line : lines) {
        std::vector<std::string> cells;
        split(cells, line);
        if (static_cast<int>(cells.size()) > columnCount_) {
            columnCount_ = static_cast<int>(cells.size());
        }
        rows_.push_back(std::move(cells));
    }
    return true;
}

const std::string& HCSVFile::getData(int row, int col) const {
    // Static because a reference is returned, which must outlive the call.
    static const std::string kEmpty;
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        return kEmpty;
    }
    const std::vector<std::string>& cells = rows_[static_cast<std::size_t>(row)];
    if (col < 0 || col >= static_cast<int>(cells.size())) {
        return kEmpty;
    }
    return cells[static_cast<std::size_t>(col)];
}

int HCSVFile::findColsData(int col, const std::string& value) const {
    // The search starts at row 0, so a header cell can match too; rows too short for col are
    // passed over.
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        const std::vector<std::string>& cells = rows_[static_cast<std::size_t>(row)];
        if (col >= 0 && col < static_cast<int>(cells.size()) &&
            cells[static_cast<std::size_t>(col)] == value) {
            return row;
        }
    }
    return -1;
}

bool HCSVFile::isSeparator(char c) const {
    // Each character of separator_ ends a cell by itself; the string is not matched as a whole.
    return separator_.find(c) != std::string::npos;
}

void HCSVFile::split(std::vector<std::string>& fields, const std::string& line) const {
    if (line.empty()) {
        return;
    }
    std::size_t i = 0;
    // Each pass reads one cell and leaves end on its separator or at the line end. With a comma as
    // separator, "a,b," gives three cells, the last one empty, because the pass after the final
    // comma still pushes a cell.
    while (true) {
        std::string cell;
        std::size_t end = i;
        // Quotes count only as the first character of a cell; later ones are plain text. The line
        // "a,b""c"d,e becomes the two cells a,b"cd and e.
        if (i < line.size() && line[i] == '"') {
            // Quoted: a doubled quote is one quote; a single one closes the quoting, and whatever
            // follows up to the separator is kept as plain text. No closing quote: up to the line end.
            end = i + 1;
            while (end < line.size()) {
                if (line[end] == '"') {
                    if (end + 1 < line.size() && line[end + 1] == '"') {
                        cell += '"';
                        end += 2;
                        continue;
                    }
                    ++end;
                    while (end < line.size() && !isSeparator(line[end])) {
                        cell += line[end++];
                    }
                    break;
                }
                cell += line[end++];
            }
        } else {
            while (end < line.size() && !isSeparator(line[end])) {
                ++end;
            }
            cell.assign(line, i, end - i);
        }
        fields.push_back(std::move(cell));
        if (end >= line.size()) {
            return;
        }
        i = end + 1;
    }
}

void HCSVFile::StringSplit(const std::string& text, std::vector<std::string>& parts, char ch) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(ch, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // Equal positions mean an empty part, as between two adjacent ch characters or at a
        // leading one.
        if (end > start) {
            parts.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
}
