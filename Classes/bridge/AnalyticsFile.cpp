/*
 * Writes analytics calls and host events to a file as JSON, one object per line. Both write
 * methods build the object text, pass their strings through quoted, and hand the result to
 * writeLine, which does the output and handles a failure.
 */
#include "bridge/AnalyticsFile.h"

#include "stage/Log.h"

#include <cerrno>
#include <cstring>

std::unique_ptr<AnalyticsFile> AnalyticsFile::open(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        STAGE_LOG_WARN("analytics", "%s: cannot be written: %s", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    // The constructor is private, so make_unique could not reach it; an object exists only around
    // a stream that opened.
    return std::unique_ptr<AnalyticsFile>(new AnalyticsFile(file, path));
}

AnalyticsFile::~AnalyticsFile() {
    std::fclose(file_);
}

std::string AnalyticsFile::quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c; // UTF-8 passes through as it is
        }
    }
    return out + "\"";
}

void AnalyticsFile::write(const AnalyticsRecord& record) {
    writeLine("{\"call\":" + quoted(record.call) + ",\"argument\":" + quoted(record.shownArgument) + "}");
}

void AnalyticsFile::writeEvent(const std::string& eventId, const std::string& label, int value) {
    writeLine("{\"event\":" + quoted(eventId) + ",\"label\":" + quoted(label) +
              ",\"value\":" + std::to_string(value) + "}");
}

void AnalyticsFile::writeLine(const std::string& line) {
    const bool written =
        std::fputs(line.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
    // Later lines are still attempted after a failure; failed_ only silences the warning.
    if (!written && !failed_) {
        // Said once: a full disk would otherwise fill the log as well.
        failed_ = true;
        STAGE_LOG_WARN("analytics", "%s: a line could not be written: %s", path_.c_str(),
                       std::strerror(errno));
    }
}
