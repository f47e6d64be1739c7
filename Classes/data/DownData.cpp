#include "data/DownData.h"

#include <memory>

namespace {

std::unique_ptr<DownData>& instance() {
    static std::unique_ptr<DownData> table;
    return table;
}

} // namespace

DownData* DownData::SharedDownDate() {
    if (!instance()) {
        instance().reset(new DownData());
    }
    return instance().get();
}

void DownData::destroyInstance() {
    instance().reset();
}

void DownData::initData() {
    table_.load("CSV/BubbleDown.csv", readFieldItemRow);
}
