#pragma once
// Reads a layout file (our JSON format, described in docs/formats.md): a widget tree and its named
// actions. The whole file is checked before anything is returned: one problem rejects it, except
// an action's track for a widget the tree does not have, which is left out (a widget removed from
// the tree must not take the whole screen with it).

#include "stage/ui/LayoutData.h"

#include <string>
#include <vector>

namespace stage {

/// The format name every layout file declares in its "format" field.
inline constexpr const char* kLayoutFileFormat = "quellmoor-layout";

/// Parses the text of a layout file into out. False, with a message saying where the first
/// problem is, when the text is not a valid layout file (out is then left as it was). Each track
/// left out for naming a widget the tree lacks is said in leftOut, when given.
[[nodiscard]] bool readLayoutFile(const std::string& text, LayoutData& out, std::string& error,
                                  std::vector<std::string>* leftOut = nullptr);

} // namespace stage
