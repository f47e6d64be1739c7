/*
 * Ties the one shared tile table to its CSV file; after destroyInstance, initData must run again.
 */
#include "data/DownData.h"

#include "data/ProcessWide.h"

DownData* DownData::SharedDownDate() {
    return ProcessWide<DownData>::get([] { return new DownData(); });
}

void DownData::destroyInstance() {
    ProcessWide<DownData>::reset();
}

void DownData::initData() {
    table_.load("CSV/BubbleDown.csv", readFieldItemRow);
}
