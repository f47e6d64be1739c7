#pragma once
// Usage and level analytics. The phone build's analytics library is not available to us, so its calls
// land here: each call becomes one analytics record, written to the log and handed to the listener
// a host or a test installs.

#include <functional>
#include <string>

/// One analytics call: what was reported and its argument as text.
struct AnalyticsRecord {
    std::string call;
    std::string argument;
};

/// Receives every analytics record as it happens.
using AnalyticsListener = std::function<void(const AnalyticsRecord&)>;

/// Static front of the analytics calls the game makes.
class Analytics {
public:
    /// Reports the level the player is at now.
    static void setUserLevel(int level);
    /// A level (named by its decimal text) started, was won, or was lost.
    static void startLevel(const std::string& level);
    static void finishLevel(const std::string& level);
    static void failLevel(const std::string& level);

    /// Replaces the listener (an empty function: records go to the log only).
    static void setListener(AnalyticsListener listener);

private:
    static void record(const char* call, const std::string& argument);
    static AnalyticsListener& listener();
};
