/*
 * Formats a message into a fixed buffer and hands it to the installed sink, or to standard error
 * when there is none. log() tests the level first, so a dropped line costs no formatting. Level
 * and sink live in one shared state that log() and both setters reach through state().
 */
#include "stage/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace stage {
namespace {

LogLevel levelFromEnvironment() {
    // A player's terminal shows what happened, not every shot's figures: debug lines are asked for.
    const char* v = std::getenv("QUELLMOOR_LOG");
    if (!v) {
        return LogLevel::Info;
    }
    if (std::strcmp(v, "debug") == 0) {
        return LogLevel::Debug;
    }
    if (std::strcmp(v, "warning") == 0) {
        return LogLevel::Warning;
    }
    if (std::strcmp(v, "error") == 0) {
        return LogLevel::Error;
    }
    return LogLevel::Info;
}

struct LogState {
    LogSink sink;
    LogLevel minimum = levelFromEnvironment();
};

LogState& state() {
    // Built on first use, so logging during another file's static initialisation works; the
    // environment is read then, once.
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace

void log(LogLevel level, const char* tag, const char* format, ...) {
    LogState& s = state();
    if (level < s.minimum) {
        return;
    }
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // At most 1023 characters and the terminator fit.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (s.sink) {
        s.sink(level, tag, buffer);
    } else {
        std::fprintf(stderr, "%s [%s] %s\n", levelName(level), tag, buffer);
    }
}

void setLogSink(LogSink sink) {
    state().sink = std::move(sink);
}

void setLogLevel(LogLevel level) {
    state().minimum = level;
}

} // namespace stage
