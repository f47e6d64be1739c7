#pragma once
// The framework's log. Every line names its subsystem tag, e.g. "[data] CSV/Bubble.csv: ...".
// Tests install a sink to read what was logged.

#include <functional>
#include <string>

namespace stage {

/// How serious a log line is.
enum class LogLevel { Debug, Info, Warning, Error };

/// Receives each finished line (without the trailing newline).
using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& message)>;

/// Writes one printf-formatted line tagged with its subsystem; long lines are cut, never overflow.
void log(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

/// Replaces where lines go (standard error by default); an empty sink restores the default.
void setLogSink(LogSink sink);

/// Lines below this level are dropped (Info by default; QUELLMOOR_LOG=debug|info|warning|error changes it).
void setLogLevel(LogLevel level);

} // namespace stage

#define STAGE_LOG_DEBUG(tag, ...) ::stage::log(::stage::LogLevel::Debug, tag, __VA_ARGS__)
#define STAGE_LOG_INFO(tag, ...) ::stage::log(::stage::LogLevel::Info, tag, __VA_ARGS__)
#define STAGE_LOG_WARN(tag, ...) ::stage::log(::stage::LogLevel::Warning, tag, __VA_ARGS__)
#define STAGE_LOG_ERROR(tag, ...) ::stage::log(::stage::LogLevel::Error, tag, __VA_ARGS__)
