/*
 * Loads the bubble table from its CSV file into one shared object, turning each row into a record
 * by column position.
 */
#include "data/BubbleData.h"

#include "data/ProcessWide.h"
#include "profile/DecimalText.h"

namespace {

// Column order is the contract with the CSV: moving a column there means changing the index here.
// cellI and cellC keep their 0.
BUBBLE_DATA readBubbleRow(const HCSVFile& file, int row) {
    BUBBLE_DATA record;
    record.key = file.getData(row, 0);
    record.color = file.getData(row, 1);
    record.armature = file.getData(row, 2);
    record.extra3 = file.getData(row, 3);
    record.extra4 = file.getData(row, 4);
    record.extra5 = file.getData(row, 5);
    record.extra6 = file.getData(row, 6);
    record.extra7 = file.getData(row, 7);
    record.nameMode = file.getData(row, 8);
    record.armatureFile = file.getData(row, 9);
    record.armatureFileCount = leadingDecimalInt(file.getData(row, 10));
    record.kind = leadingDecimalInt(file.getData(row, 11));
    // Column 12 is skipped, so the index jumps from 11 to 13.
    record.extra13 = file.getData(row, 13);
    return record;
}

} // namespace

BubbleData* BubbleData::SharedBubbleDate() {
    return ProcessWide<BubbleData>::get([] { return new BubbleData(); });
}

void BubbleData::destroyInstance() {
    ProcessWide<BubbleData>::reset();
}

void BubbleData::initData() {
    table_.load("CSV/Bubble.csv", readBubbleRow);
}
