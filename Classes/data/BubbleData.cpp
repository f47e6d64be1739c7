#include "data/BubbleData.h"

#include "profile/DecimalText.h"

#include <memory>

namespace {

std::unique_ptr<BubbleData>& instance() {
    static std::unique_ptr<BubbleData> table;
    return table;
}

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
    record.extra13 = file.getData(row, 13);
    return record;
}

} // namespace

BubbleData* BubbleData::SharedBubbleDate() {
    if (!instance()) {
        instance().reset(new BubbleData());
    }
    return instance().get();
}

void BubbleData::destroyInstance() {
    instance().reset();
}

void BubbleData::initData() {
    table_.load("CSV/Bubble.csv", readBubbleRow);
}
