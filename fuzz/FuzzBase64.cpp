// A stored counter's text on any bytes: decoded, read as a number, and the decoding checked
// against the encoder (what is decoded encodes back to a prefix of the text's valid part).

#include "FuzzFiles.h"
#include "profile/Base64.h"
#include "profile/DecimalText.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string decoded = base64DecodePrefix(text);
    static_cast<void>(leadingDecimalInt(decoded));
    static_cast<void>(leadingDecimalFloat(decoded));
    if (base64DecodePrefix(base64Encode(decoded)) != decoded) {
        std::abort(); // the encoder and the decoder disagree
    }
    return 0;
}
