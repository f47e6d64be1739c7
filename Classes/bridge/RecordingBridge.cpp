/*
 * Stores requests in memory instead of passing them on, and answers yes-or-no questions from the
 * tables a test filled.
 */
#include "bridge/RecordingBridge.h"

#include <algorithm>

void RecordingBridge::onEvent(const std::string& eventId, const std::string& label, int value) {
    events_.push_back({eventId, label, value});
}

void RecordingBridge::callVoid(const std::string& method) {
    calls_.push_back(method);
}

std::optional<bool> RecordingBridge::callBool(const std::string& method) {
    calls_.push_back(method);
    // Checked before the answers, so a method marked missing stays unanswered even if setAnswer
    // gave it true.
    if (missing_.count(method) != 0) {
        return std::nullopt;
    }
    auto answer = answers_.find(method);
    return answer != answers_.end() && answer->second;
}

void RecordingBridge::showIcon(float width, float height, float x, float y) {
    calls_.push_back("showIcon");
    // Only the latest placement is kept, though each request adds a call.
    icon_ = {width, height, x, y};
}

int RecordingBridge::callCount(const std::string& method) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), method));
}
