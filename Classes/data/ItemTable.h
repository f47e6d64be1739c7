#pragma once
// The part the three item tables share: rows of a CSV file turned into records once, looked up by
// their key, and the animation files the records name.

#include "data/HCSVFile.h"
#include "data/PathPattern.h"
#include "stage/Log.h"

#include <string>
#include <vector>

/// The most numbered animation files one record may name: a count read from a damaged table must not
/// make start-up register files without end (the game's tables name at most 6).
constexpr int kMaxArmatureFileCount = 64;

/// Records of one item table. Record has text members key and armatureFile and an int
/// armatureFileCount; readRow makes a record from one row of the file.
template <typename Record> class ItemTable {
public:
    using RowReader = Record (*)(const HCSVFile& file, int row);

    /// Reads path on the first call; later calls do nothing. A file that cannot be read leaves the
    /// table empty (logged by the reader). A record naming more than kMaxArmatureFileCount numbered
    /// files is cut to that many (one log line naming the file and the record's key).
    void load(const std::string& path, RowReader readRow) {
        if (loaded_) {
            return;
        }
        loaded_ = true;
        HCSVFile file(",");
        if (!file.openFile(path)) {
            return;
        }
        for (int row = 1; row < file.getRowCount(); ++row) { // row 0 is the header
            Record record = readRow(file, row);
            if (record.armatureFileCount > kMaxArmatureFileCount) {
                STAGE_LOG_WARN(
                    "data",
                    "%s: \"%s\" names %d numbered animation files, more than %d; only the first %d are used",
                    path.c_str(), record.key.c_str(), record.armatureFileCount, kMaxArmatureFileCount,
                    kMaxArmatureFileCount);
                record.armatureFileCount = kMaxArmatureFileCount;
            }
            records_.push_back(std::move(record));
        }
    }

    /// The records in file order.
    const std::vector<Record>& records() const { return records_; }

    /// A copy of the first record with exactly this key; the last record when none has it (an empty
    /// record when the table is empty).
    Record byKey(const std::string& key) const {
        for (const Record& record : records_) {
            if (record.key == key) {
                return record;
            }
        }
        return records_.empty() ? Record{} : records_.back();
    }

    /// Every animation file the records name, in record order: the plain path when a record's file
    /// count is below 1, else the pattern filled with 1 ... count. Paths too long are left out (logged).
    std::vector<std::string> armatureFilePaths() const {
        std::vector<std::string> paths;
        for (const Record& record : records_) {
            if (record.armatureFileCount < 1) {
                paths.push_back(record.armatureFile);
                continue;
            }
            for (int n = 1; n <= record.armatureFileCount; ++n) {
                if (std::optional<std::string> path = formatPathPattern(record.armatureFile, n)) {
                    paths.push_back(std::move(*path));
                }
            }
        }
        return paths;
    }

private:
    bool loaded_ = false;
    std::vector<Record> records_;
};
