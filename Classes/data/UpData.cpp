/*
 * Creates the shared cover table through ProcessWide and fills it row by row with
 * readFieldItemRow.
 */
#include "data/UpData.h"

#include "data/ProcessWide.h"

UpData* UpData::SharedUpDate() {
    return ProcessWide<UpData>::get([] { return new UpData(); });
}

void UpData::destroyInstance() {
    ProcessWide<UpData>::reset();
}

void UpData::initData() {
    table_.load("CSV/BubbleUp.csv", readFieldItemRow);
}
