#include "stage/PictureDecoder.h"

#include "stage/FileUtils.h"

#include <stb_image.h>

namespace stage {

void FreePicturePixels::operator()(std::uint8_t* pixels) const {
    stbi_image_free(pixels);
}

bool readPicture(const std::string& path, DecodedPicture& out, std::string& file, std::string& why) {
    file = path;
    std::string bytes;
    std::string reason;
    if (!FileUtils::getInstance().readFileQuietly(path, bytes, reason)) {
        why = "picture " + reason;
        return false;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        why = std::string("not a readable picture (") + stbi_failure_reason() + ")";
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.reset(pixels);
    return true;
}

} // namespace stage
