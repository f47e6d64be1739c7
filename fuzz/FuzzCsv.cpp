// The CSV reader on any bytes: every row and cell it reads can be looked up, found and split again.

#include "FuzzFiles.h"
#include "data/HCSVFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    const std::string path = fuzz::writeScratchFile("table.csv", data, size);
    HCSVFile file(",");
    if (!file.openFile(path)) {
        return 0;
    }
    for (int row = -1; row <= file.getRowCount(); ++row) {
        for (int col = -1; col <= file.getColumnCount(); ++col) {
            std::vector<std::string> parts;
            HCSVFile::StringSplit(file.getData(row, col), parts, ';');
        }
    }
    const int lastRow = file.getRowCount() - 1;
    for (int col = -1; col <= file.getColumnCount(); ++col) {
        static_cast<void>(file.findColsData(col, file.getData(lastRow, col)));
    }
    return 0;
}
