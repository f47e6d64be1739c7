#include "bridge/RecordingBridge.h"

void RecordingBridge::onEvent(const std::string& eventId, const std::string& label, int value) {
    events_.push_back({eventId, label, value});
}

void RecordingBridge::hideBanner() {
    calls_.push_back("hideBanner");
}
