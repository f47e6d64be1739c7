// The text rasteriser on any text at any font size (layouts and the UI configuration give both):
// the first byte is the size in design units, 255 standing for a huge one; the rest is the text.
// (Sizes past the rasteriser's largest all draw alike, so spending runs on them finds nothing new.)

#include "FuzzFiles.h"
#include "stage/Label.h"
#include "stage/ReleasePool.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    if (size == 0) {
        return 0;
    }
    const float fontSize = data[0] == 255 ? 3.0e38f : static_cast<float>(data[0]);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    static_cast<void>(stage::Label::create(text, stage::Label::defaultFontFile(), fontSize));
    stage::ReleasePool::current().drain();
    return 0;
}
