/*
 * Builds a tile or cover record from one CSV row by fixed column position, so a moved column would
 * fill the wrong field.
 */
#include "data/FieldItemData.h"

#include "profile/DecimalText.h"

FIELD_ITEM_DATA readFieldItemRow(const HCSVFile& file, int row) {
    FIELD_ITEM_DATA record;
    record.key = file.getData(row, 0);
    record.extra1 = file.getData(row, 1);
    record.armature = file.getData(row, 2);
    record.extra3 = file.getData(row, 3);
    record.extra4 = file.getData(row, 4);
    record.extra5 = file.getData(row, 5);
    // Stored unexpanded; ItemTable fills in the numbers.
    record.armatureFile = file.getData(row, 6);
    record.armatureFileCount = leadingDecimalInt(file.getData(row, 7));
    record.extra8 = leadingDecimalInt(file.getData(row, 8));
    return record;
}
