#include "data/UpData.h"

#include <memory>

namespace {

std::unique_ptr<UpData>& instance() {
    static std::unique_ptr<UpData> table;
    return table;
}

} // namespace

UpData* UpData::SharedUpDate() {
    if (!instance()) {
        instance().reset(new UpData());
    }
    return instance().get();
}

void UpData::destroyInstance() {
    instance().reset();
}

void UpData::initData() {
    table_.load("CSV/BubbleUp.csv", readFieldItemRow);
}
