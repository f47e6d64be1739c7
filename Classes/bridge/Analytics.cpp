#include "bridge/Analytics.h"

#include "stage/Log.h"

AnalyticsListener& Analytics::listener() {
    static AnalyticsListener installed;
    return installed;
}

void Analytics::setListener(AnalyticsListener newListener) {
    listener() = std::move(newListener);
}

void Analytics::setUserLevel(int level) {
    record("setUserLevel", std::to_string(level));
}

void Analytics::startLevel(const std::string& level) {
    record("startLevel", level);
}

void Analytics::finishLevel(const std::string& level) {
    record("finishLevel", level);
}

void Analytics::failLevel(const std::string& level) {
    record("failLevel", level);
}

void Analytics::record(const char* call, const std::string& argument) {
    STAGE_LOG_DEBUG("analytics", "%s %s", call, argument.c_str());
    if (const AnalyticsListener& notify = listener()) {
        notify({call, argument});
    }
}
