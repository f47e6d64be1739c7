#pragma once
// A host that remembers every request and answers the questions a test set, so tests can see what
// the game asked for and steer the paths that depend on the host (videos, offers, native ads).

#include "bridge/HostBridge.h"

#include <map>
#include <set>
#include <string>
#include <vector>

/// One analytics event as the host received it.
struct RecordedHostEvent {
    std::string eventId;
    std::string label;
    int value = 0;
};

/// Where the game asked the host to show its promotional icon.
struct RecordedIcon {
    float width = 0;
    float height = 0;
    float x = 0;
    float y = 0;
};

/// Records host requests in the order they came.
class RecordingBridge final : public HostBridge {
public:
    void onEvent(const std::string& eventId, const std::string& label, int value) override;
    void callVoid(const std::string& method) override;
    std::optional<bool> callBool(const std::string& method) override;
    void showIcon(float width, float height, float x, float y) override;

    /// The answer of the yes-or-no method from now on (every method answers false until set).
    void setAnswer(const std::string& method, bool answer) { answers_[method] = answer; }
    /// From now on the host lacks the yes-or-no method: it gives no answer.
    void setMissing(const std::string& method) { missing_.insert(method); }

    /// Every event so far, oldest first.
    const std::vector<RecordedHostEvent>& events() const { return events_; }
    /// The host methods asked for other than events (by their host method names), oldest first.
    const std::vector<std::string>& calls() const { return calls_; }
    /// How many times method was called.
    int callCount(const std::string& method) const;
    /// Where the icon was asked for last (all zero when it never was).
    const RecordedIcon& lastIcon() const { return icon_; }
    /// Forgets the recorded events and calls (the answers stay).
    void clear() {
        events_.clear();
        calls_.clear();
    }

private:
    std::vector<RecordedHostEvent> events_;
    std::vector<std::string> calls_;
    std::map<std::string, bool> answers_;
    std::set<std::string> missing_;
    RecordedIcon icon_;
};
