/*
 * Reads a picture's bytes through FileUtils, then has the stb decoder fill the pixels or the
 * reason for failure.
 */
#include "stage/PictureDecoder.h"

#include "stage/FileUtils.h"
#include "stage/StbPicture.h"

#include <cstdlib>

namespace stage {

void FreePicturePixels::operator()(std::uint8_t* pixels) const {
    std::free(pixels); // stb's allocation (stbi_image_free is free)
}

bool readPicture(const std::string& path, DecodedPicture& out, std::string& file, std::string& why) {
    // Set before the read, so that a failure still leaves the caller the name to put before why.
    file = path;
    std::string bytes;
    std::string reason;
    if (!FileUtils::getInstance().readFileQuietly(path, bytes, reason)) {
        why = "picture " + reason;
        return false;
    }
    return decodeStbPicture(bytes, out, why);
}

} // namespace stage
