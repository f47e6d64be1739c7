/*
 * Decodes picture bytes in memory with stb_image and hands the pixel buffer to the caller's
 * picture, which is left untouched on failure.
 */
#include "stage/StbPicture.h"

#include <stb_image.h>

namespace stage {

bool decodeStbPicture(const std::string& bytes, DecodedPicture& out, std::string& why) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 forces RGBA output; channels receives the file's own count.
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
