#pragma once
// The bottom-field tile types of "CSV/BubbleDown.csv".

#include "data/FieldItemData.h"
#include "data/ItemTable.h"

#include <string>
#include <vector>

/// The process-wide tile table.
class DownData {
public:
    /// The table, created on first use (empty until initData).
    static DownData* SharedDownDate();
    /// Deletes the table; the next use creates a new, empty one.
    static void destroyInstance();

    /// Reads "CSV/BubbleDown.csv" on the first call; later calls do nothing.
    void initData();
    /// The tile types in file order.
    const std::vector<Down_Ddata>& GetDownDate() const { return table_.records(); }
    /// A copy of the type with this key; the last type when no key matches.
    Down_Ddata GetDownDateByKey(const std::string& key) const { return table_.byKey(key); }
    /// The animation files to register before tiles are made, in table order.
    std::vector<std::string> getArmatureFilePaths() const { return table_.armatureFilePaths(); }

private:
    DownData() = default;
    ItemTable<Down_Ddata> table_;
};
