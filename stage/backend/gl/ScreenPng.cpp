/*
 * Makes the caller's RGBA buffer opaque in place and hands it to stb_image_write, so the old alpha
 * values are lost even when the write fails.
 */
#include "stage/backend/gl/ScreenPng.h"

#include "stage/Log.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <stb_image_write.h>

namespace stage {

bool writeScreenPng(const std::string& path, int width, int height, std::vector<std::uint8_t>& rgba) {
    assert(rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4) {
        rgba[alpha] = 255;
    }
    // Cleared so that an earlier call's error is not logged as this one's cause.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        STAGE_LOG_WARN("backend", "%s: screenshot not written (%s)", path.c_str(),
                       errno ? std::strerror(errno) : "the PNG writer failed");
        return false;
    }
    return true;
}

} // namespace stage
