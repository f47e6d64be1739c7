#pragma once
// A picture file the game names, read and decoded into straight RGBA pixels. Each build links one
// decoder: the desktop, the package and libgame.so read the PNG and JPEG files as named
// (stage/PictureDecoder.cpp, stb); the page reads each "X.png" from the lossless "X.webp" its
// resources hold instead, and JPEG as named (stage/backend/web/WebPictureDecoder.cpp).

#include <cstdint>
#include <memory>
#include <string>

namespace stage {

/// Frees pixels the linked decoder allocated.
struct FreePicturePixels {
    void operator()(std::uint8_t* pixels) const;
};

/// Decoded pixels: width × height RGBA, 4 bytes a pixel, row 0 at the top, not premultiplied.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::unique_ptr<std::uint8_t[], FreePicturePixels> rgba;
};

/// Reads the picture the game names path (found through FileUtils) into out. file is set to the
/// name of the file actually read (path, or on the page its WebP). False, with why worded to follow
/// file's name ("not found in the search paths"), when it is missing or not a picture of this build.
[[nodiscard]] bool readPicture(const std::string& path, DecodedPicture& out, std::string& file,
                               std::string& why);

} // namespace stage
