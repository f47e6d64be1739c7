#pragma once
// The stb half of every build's picture decoder: the desktop reads its PNG and JPEG files through it,
// the page its JPEG files (stage/PictureDecoder.h).

#include "stage/PictureDecoder.h"

#include <string>

namespace stage {

/// Decodes the picture file's bytes into out as RGBA; the pixels are allocated with malloc, which
/// every build's FreePicturePixels frees. False, with why naming stb's reason, when stb cannot read
/// them.
[[nodiscard]] bool decodeStbPicture(const std::string& bytes, DecodedPicture& out, std::string& why);

} // namespace stage
