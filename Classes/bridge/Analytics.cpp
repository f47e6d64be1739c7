/*
 * Turns each analytics call into one record, logs it and hands it to the installed listener. start
 * checks the key and schedules mainloop, which adds up the foreground seconds; going to the
 * background reports that total and coming back sets it to zero. The level calls only pass their
 * text on to record and do not check that start has succeeded.
 */
#include "bridge/Analytics.h"

#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Node.h"
#include "stage/Scheduler.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
constexpr std::size_t kAppKeyLength = 24;
constexpr const char* kMainLoopKey = "analytics_mainloop";
// The hook's scheduler target: the analytics have no object of their own.
constexpr char kMainLoopTarget = 0;
} // namespace

AnalyticsListener& Analytics::listener() {
    // Created on first use, so a listener can be installed even while other globals are still
    // being initialised.
    static AnalyticsListener installed;
    return installed;
}

double& Analytics::foregroundSeconds() {
    static double seconds = 0.0;
    return seconds;
}

void Analytics::setListener(AnalyticsListener newListener) {
    listener() = std::move(newListener);
}

bool Analytics::isValidAppKey(const std::string& appKey) {
    return appKey.size() == kAppKeyLength && std::all_of(appKey.begin(), appKey.end(), [](char c) {
               // The cast matters: isxdigit is undefined for a negative char, which a non-ASCII
               // byte can be.
               return std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
}

bool Analytics::start(const std::string& appKey, const std::string& channel) {
    if (!isValidAppKey(appKey)) {
        // The key itself stays out of the log: it identifies the game to the analytics service.
        STAGE_LOG_WARN(
            "analytics",
            "the application key (%zu characters) is not 24 hexadecimal digits: analytics not started; "
            "set QUELLMOOR_ANALYTICS_APP_KEY",
            appKey.size());
        return false;
    }
    stage::Director::getInstance().getScheduler().schedule([](float dt) { mainloop(dt); }, &kMainLoopTarget,
                                                           kMainLoopKey, 0.0f, stage::kRepeatForever, 0.0f,
                                                           false);
    foregroundSeconds() = 0.0;
    // Channel "web" ends the argument with " web" and logs "(application key) web"; an empty
    // channel adds no trailing space.
    const std::string channelText = channel.empty() ? "" : " " + channel;
    record("start", appKey + channelText, "(application key)" + channelText);
    return true;
}

void Analytics::mainloop(float dt) {
    foregroundSeconds() += dt;
}

void Analytics::applicationDidEnterBackground() {
    // Rounds to the nearest second, so 12.6 is reported as 13. The counter is not reset until the
    // return.
    record("applicationDidEnterBackground", std::to_string(std::lround(foregroundSeconds())));
}

void Analytics::applicationWillEnterForeground() {
    foregroundSeconds() = 0.0;
    record("applicationWillEnterForeground", "");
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
    record(call, argument, argument);
}

void Analytics::record(const char* call, const std::string& argument, const std::string& loggedArgument) {
    STAGE_LOG_DEBUG("analytics", "%s %s", call, loggedArgument.c_str());
    // An empty std::function would throw when called. The listener gets the full argument, key
    // included, so it must take the shown one for anything it logs or stores.
    if (const AnalyticsListener& notify = listener()) {
        notify({call, argument, loggedArgument});
    }
}
