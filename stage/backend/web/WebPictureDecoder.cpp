// The page's picture decoder (the web build links it in place of stage/PictureDecoder.cpp). The
// page ships every PNG picture as a lossless WebP of the same pixels: a picture named "X.png" is
// read from "X.webp". Only the lossless half of Debian's libwebp decoder is compiled in
// (cmake/web/Dependencies.cmake), so the file must be the bare lossless stream cwebp -lossless
// writes: "RIFF", "WEBP", one "VP8L" chunk. JPEG pictures are read as named, by stb built for JPEG
// alone (cmake/web/stb.c).

#include "stage/FileUtils.h"
#include "stage/PictureDecoder.h"
#include "stage/StbPicture.h"

#include <cstdlib>
#include <cstring>
#include <src/dec/vp8li_dec.h>
#include <src/dec/webpi_dec.h>

namespace stage {

namespace {

constexpr std::size_t kHeaderBytes = 20; // "RIFF", size, "WEBP", "VP8L", chunk size

std::uint32_t littleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The lossless stream in a WebP file's bytes; null with why when the file is not a bare lossless
// WebP whose chunk fits in it.
const std::uint8_t* losslessStream(const std::string& bytes, std::size_t& size, std::string& why) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (bytes.size() < kHeaderBytes || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WEBP", 4) != 0) {
        why = "not a WebP file";
        return nullptr;
    }
    if (std::memcmp(data + 12, "VP8L", 4) != 0) {
        why = "not a lossless WebP (chunk \"" + bytes.substr(12, 4) + "\")";
        return nullptr;
    }
    size = littleEndian32(data + 16);
    if (size > bytes.size() - kHeaderBytes) {
        why = "cut short (" + std::to_string(bytes.size()) + " bytes)";
        return nullptr;
    }
    return data + kHeaderBytes;
}

// Decodes a lossless stream into out; false with why when the stream is damaged.
bool decodeLossless(const std::uint8_t* stream, std::size_t size, DecodedPicture& out, std::string& why) {
    WebPDecBuffer output;
    if (!WebPInitDecBuffer(&output)) {
        why = "not decodable by this libwebp";
        return false;
    }
    output.colorspace = MODE_RGBA;
    WebPDecParams params;
    std::memset(&params, 0, sizeof params);
    params.output = &output;
    VP8Io io;
    std::memset(&io, 0, sizeof io);
    io.data = stream;
    io.data_size = size;
    WebPInitCustomIo(&params, &io);

    VP8LDecoder* decoder = VP8LNew();
    if (!decoder) {
        why = "no memory to decode it";
        return false;
    }
    bool decoded = false;
    bool outOfMemory = false;
    if (VP8LDecodeHeader(decoder, &io)) {
        // The pixels go straight into memory of ours, which the picture then owns.
        const std::size_t stride = static_cast<std::size_t>(io.width) * 4;
        const std::size_t bytes = stride * static_cast<std::size_t>(io.height);
        out.rgba.reset(static_cast<std::uint8_t*>(std::malloc(bytes)));
        outOfMemory = !out.rgba;
        if (out.rgba) {
            output.is_external_memory = 1;
            output.u.RGBA.rgba = out.rgba.get();
            output.u.RGBA.stride = static_cast<int>(stride);
            output.u.RGBA.size = bytes;
            decoded = WebPAllocateDecBuffer(io.width, io.height, nullptr, &output) == VP8_STATUS_OK &&
                      VP8LDecodeImage(decoder);
        }
    }
    outOfMemory = outOfMemory || decoder->status_ == VP8_STATUS_OUT_OF_MEMORY;
    const int status = decoder->status_;
    VP8LDelete(decoder);
    WebPFreeDecBuffer(&output);
    if (!decoded) {
        out.rgba.reset();
        why = outOfMemory ? "no memory to decode it"
                          : "damaged lossless WebP (status " + std::to_string(status) + ")";
        return false;
    }
    out.width = io.width;
    out.height = io.height;
    return true;
}

} // namespace

void FreePicturePixels::operator()(std::uint8_t* pixels) const {
    std::free(pixels);
}

bool readPicture(const std::string& path, DecodedPicture& out, std::string& file, std::string& why) {
    const bool webp = endsWith(path, ".png");
    file = webp ? path.substr(0, path.size() - 4) + ".webp" : path;
    std::string bytes;
    std::string reason;
    if (!FileUtils::getInstance().readFileQuietly(file, bytes, reason)) {
        why = "picture " + reason;
        return false;
    }
    if (webp) {
        std::size_t size = 0;
        const std::uint8_t* stream = losslessStream(bytes, size, why);
        return stream && decodeLossless(stream, size, out, why);
    }
    return decodeStbPicture(bytes, out, why);
}

} // namespace stage
