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
    /// The argument as it may be logged or stored: the application key is left out.
    std::string shownArgument;
};

/// Receives every analytics record as it happens.
using AnalyticsListener = std::function<void(const AnalyticsRecord&)>;

/// Static front of the analytics calls the game makes.
class Analytics {
public:
    /// Starts the session: installs the per-frame hook on the director's scheduler, then reports the
    /// start with the application key and channel. False (one log line, nothing started) when the
    /// key is not 24 hexadecimal digits.
    [[nodiscard]] static bool start(const std::string& appKey, const std::string& channel);
    /// True for a well-formed application key: exactly 24 hexadecimal digits.
    [[nodiscard]] static bool isValidAppKey(const std::string& appKey);
    /// The per-frame hook: counts the time the session has been in the foreground.
    static void mainloop(float dt);
    /// The application was hidden; reports the whole seconds spent in the foreground since the
    /// start or the last return.
    static void applicationDidEnterBackground();
    /// The application is shown again; the foreground time counts from zero.
    static void applicationWillEnterForeground();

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
    /// As record, with loggedArgument written to the log in place of argument.
    static void record(const char* call, const std::string& argument, const std::string& loggedArgument);
    static AnalyticsListener& listener();
    static double& foregroundSeconds();
};
