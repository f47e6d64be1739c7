#pragma once
// A host that answers nothing and remembers every request, so tests can see what the game asked for.

#include "bridge/HostBridge.h"

#include <string>
#include <vector>

/// One analytics event as the host received it.
struct RecordedHostEvent {
    std::string eventId;
    std::string label;
    int value = 0;
};

/// Records host requests in the order they came.
class RecordingBridge final : public HostBridge {
public:
    void onEvent(const std::string& eventId, const std::string& label, int value) override;
    void hideBanner() override;

    /// Every event so far, oldest first.
    const std::vector<RecordedHostEvent>& events() const { return events_; }
    /// The host methods asked for other than events (by their host method names), oldest first.
    const std::vector<std::string>& calls() const { return calls_; }
    /// Forgets the recorded events and calls.
    void clear() {
        events_.clear();
        calls_.clear();
    }

private:
    std::vector<RecordedHostEvent> events_;
    std::vector<std::string> calls_;
};
