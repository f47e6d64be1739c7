#pragma once
// Reads a layout file (our JSON format, described in docs/formats.md): a widget tree and its named
// actions. The whole file is checked before anything is returned: one problem rejects it.

#include "stage/ui/LayoutData.h"

#include <string>

namespace stage {

/// The format name every layout file declares in its "format" field.
inline constexpr const char* kLayoutFileFormat = "quellmoor-layout";

/// Parses the text of a layout file into out. False, with a message saying where the first
/// problem is, when the text is not a valid layout file (out is then left as it was).
[[nodiscard]] bool readLayoutFile(const std::string& text, LayoutData& out, std::string& error);

} // namespace stage
