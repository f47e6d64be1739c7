#pragma once
// Text files of the source tree as tests read them: a whole file, and the JSON example that a
// section of docs/formats.md shows, so that a documented format and its fixture cannot drift apart.

#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

/// The bytes of the file at relativePath in the source tree; empty when it cannot be read.
inline std::string sourceTreeText(const std::string& relativePath) {
    std::ifstream in(std::string(QUELLMOOR_SOURCE_DIR "/") + relativePath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The first ```json block after "### Example" in the section of docs/formats.md that starts with
/// heading ("## Layout files", say); empty when there is none.
inline std::string documentedExample(const std::string& heading) {
    const std::string doc = sourceTreeText("docs/formats.md");
    const std::size_t section = doc.find(heading);
    const std::size_t example = section == std::string::npos ? section : doc.find("### Example", section);
    const std::string open = "```json\n";
    std::size_t start = example == std::string::npos ? example : doc.find(open, example);
    if (start == std::string::npos) {
        return {};
    }
    start += open.size();
    const std::size_t end = doc.find("```", start);
    return end == std::string::npos ? std::string() : doc.substr(start, end - start);
}

} // namespace testsupport
