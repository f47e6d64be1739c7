#pragma once
// A JSON-lines record of the analytics: one object a line, for the analytics calls
//   {"call":"startLevel","argument":"3"}
// and for the events sent to the host
//   {"event":"into_level","label":"level_id","value":3}
// Every line is flushed as it is written, so a run that crashes loses at most the line it was on.

#include "bridge/Analytics.h"

#include <cstdio>
#include <memory>
#include <string>

/// An open analytics file.
class AnalyticsFile {
public:
    /// Creates (or empties) the file at path; null and one log line when it cannot be written.
    [[nodiscard]] static std::unique_ptr<AnalyticsFile> open(const std::string& path);
    ~AnalyticsFile();
    AnalyticsFile(const AnalyticsFile&) = delete;
    AnalyticsFile& operator=(const AnalyticsFile&) = delete;

    /// Writes one analytics call.
    void write(const AnalyticsRecord& record);
    /// Writes one event sent to the host.
    void writeEvent(const std::string& eventId, const std::string& label, int value);

    /// text as a JSON string, quotes included.
    [[nodiscard]] static std::string quoted(const std::string& text);

private:
    AnalyticsFile(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
    void writeLine(const std::string& line);

    std::FILE* file_;
    std::string path_;
    bool failed_ = false;
};
