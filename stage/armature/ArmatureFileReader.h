#pragma once
// Reads an animation file (our JSON format, described in docs/formats.md) into armature
// definitions. The whole file is checked before anything is returned: one problem rejects it.

#include "stage/armature/ArmatureData.h"

#include <string>
#include <vector>

namespace stage {

/// The format name every animation file declares in its "format" field.
inline constexpr const char* kArmatureFileFormat = "quellmoor-armature";

/// Parses the text of an animation file into out (replacing what was there). False, with a message
/// saying where the first problem is, when the text is not a valid animation file.
[[nodiscard]] bool readArmatureFile(const std::string& text, std::vector<ArmatureData>& out,
                                    std::string& error);

} // namespace stage
