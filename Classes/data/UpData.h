#pragma once
// The top-field cover types of "CSV/BubbleUp.csv".

#include "data/FieldItemData.h"
#include "data/ItemTable.h"

#include <string>
#include <vector>

/// The process-wide cover table.
class UpData {
public:
    /// The table, created on first use (empty until initData).
    static UpData* SharedUpDate();
    /// Deletes the table; the next use creates a new, empty one.
    static void destroyInstance();

    /// Reads "CSV/BubbleUp.csv" on the first call; later calls do nothing.
    void initData();
    /// The cover types in file order.
    const std::vector<Up_Ddata>& GetUpDate() const { return table_.records(); }
    /// A copy of the type with this key; the last type when no key matches.
    Up_Ddata GetUpDateByKey(const std::string& key) const { return table_.byKey(key); }
    /// The animation files to register before covers are made, in table order.
    std::vector<std::string> getArmatureFilePaths() const { return table_.armatureFilePaths(); }

private:
    UpData() = default;
    ItemTable<Up_Ddata> table_;
};
