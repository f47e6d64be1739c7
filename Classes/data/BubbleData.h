#pragma once
// The bubble types of "CSV/Bubble.csv": colour, animation and behaviour of every kind of bubble.

#include "data/ItemTable.h"

#include <string>
#include <vector>

/// One bubble type (one row of the bubble table).
struct BUBBLE_DATA {
    std::string key;           ///< type key that level cells, shot candidates and goals use
    std::string color;         ///< colour number as decimal text
    std::string armature;      ///< animation name; a pattern with one "%d" when nameMode is "1"
    std::string extra3;        ///< kept, not read
    std::string extra4;        ///< kept, not read
    std::string extra5;        ///< kept, not read
    std::string extra6;        ///< kept, not read
    std::string extra7;        ///< kept, not read
    std::string nameMode;      ///< "0": armature is a name; "1": a pattern filled with the cell's C value
    std::string armatureFile;  ///< animation file; a pattern when armatureFileCount >= 1
    int armatureFileCount = 0; ///< number of numbered animation files; below 1: one plain file
    int kind = 0;        ///< 0 plain, 1 air, 2 lightning, 3 stone, 4 black hole, 5 pops when cut off, 6 gem
    std::string extra13; ///< kept, not read
    int cellI = 0;       ///< the level cell's I value (0 in the table)
    int cellC = 0;       ///< the level cell's C value (0 in the table)
};

/// The process-wide bubble table.
class BubbleData {
public:
    /// The table, created on first use (empty until initData).
    static BubbleData* SharedBubbleDate();
    /// Deletes the table; the next use creates a new, empty one.
    static void destroyInstance();

    /// Reads "CSV/Bubble.csv" on the first call; later calls do nothing.
    void initData();
    /// The bubble types in file order.
    const std::vector<BUBBLE_DATA>& GetBubbleDate() const { return table_.records(); }
    /// A copy of the type with this key; the last type when no key matches.
    BUBBLE_DATA GetBubbleDateByKey(const std::string& key) const { return table_.byKey(key); }
    /// The animation files to register before bubbles are made, in table order.
    std::vector<std::string> getArmatureFilePaths() const { return table_.armatureFilePaths(); }

private:
    BubbleData() = default;
    ItemTable<BUBBLE_DATA> table_;
};
