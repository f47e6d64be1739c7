#pragma once
// The record shared by the bottom-field tiles ("CSV/BubbleDown.csv") and the top-field covers
// ("CSV/BubbleUp.csv"): both tables have the same columns.

#include "data/HCSVFile.h"

#include <string>

/// One tile or cover type (one row of either table).
struct FIELD_ITEM_DATA {
    std::string key;           ///< type key that level tiles, covers and a cell's F value use
    std::string extra1;        ///< kept, not read
    std::string armature;      ///< animation name; its idle movement is this name + "_Static"
    std::string extra3;        ///< kept, not read
    std::string extra4;        ///< kept, not read
    std::string extra5;        ///< kept, not read
    std::string armatureFile;  ///< animation file; a pattern when armatureFileCount >= 1
    int armatureFileCount = 0; ///< number of numbered animation files; below 1: one plain file
    int extra8 = 0;            ///< read, not used
};

/// A bottom-field tile type.
using Down_Ddata = FIELD_ITEM_DATA;
/// A top-field cover type.
using Up_Ddata = FIELD_ITEM_DATA;

/// The record in row of file (missing cells read as "" or 0).
FIELD_ITEM_DATA readFieldItemRow(const HCSVFile& file, int row);
