#include "stage/Label.h"

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stb_truetype.h>
#include <unordered_map>
#include <vector>

namespace stage {

class FontFace {
public:
    std::string bytes;
    stbtt_fontinfo info{};
};

namespace {

// Text pictures larger than this are cut: a typo in a font size must not allocate gigabytes.
constexpr int kLargestTextPicture = 4096;
// Glyphs are rasterised at most this many pixels to the em: each glyph is a picture of its own, and
// one of a huge font size would be as large as a text picture never may be.
constexpr float kLargestGlyphPixels = 512.0f;

// Puts a glyph's bitmap into the picture at (left, top), clipped to it. Neighbouring glyphs may
// overlap (kerning, accents): the darker ink is kept.
void blendGlyph(std::vector<std::uint8_t>& ink, int width, int height, const unsigned char* bitmap,
                int glyphWidth, int glyphHeight, int left, int top) {
    const int firstX = std::max(0, -left);
    const int endX = std::min(glyphWidth, width - left);
    const int firstY = std::max(0, -top);
    const int endY = std::min(glyphHeight, height - top);
    for (int y = firstY; y < endY; ++y) {
        const unsigned char* from = bitmap + static_cast<std::ptrdiff_t>(y) * glyphWidth;
        std::uint8_t* to = ink.data() + static_cast<std::ptrdiff_t>(top + y) * width;
        for (int x = firstX; x < endX; ++x) {
            to[left + x] = std::max(to[left + x], from[x]);
        }
    }
}

// The picture of a text: white, with the ink as its alpha.
std::vector<std::uint8_t> whiteWithInk(const std::vector<std::uint8_t>& ink) {
    std::vector<std::uint8_t> rgba(ink.size() * 4, 255);
    for (std::size_t i = 0; i < ink.size(); ++i) {
        rgba[i * 4 + 3] = ink[i];
    }
    return rgba;
}

std::uint32_t readBigEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// stb_truetype trusts the table directory; a truncated or foreign file would make it read past the
// end. Every table the directory names must lie inside the file.
bool tableDirectoryFits(const std::string& bytes) {
    if (bytes.size() < 12) {
        return false;
    }
    std::uint32_t version = readBigEndian(bytes, 0, 4);
    if (version != 0x00010000u && version != 0x74727565u /* 'true' */ &&
        version != 0x4F54544Fu /* 'OTTO' */) {
        return false;
    }
    std::size_t tables = readBigEndian(bytes, 4, 2);
    if (tables == 0 || 12 + tables * 16 > bytes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < tables; ++i) {
        std::size_t record = 12 + i * 16;
        std::uint64_t offset = readBigEndian(bytes, record + 8, 4);
        std::uint64_t length = readBigEndian(bytes, record + 12, 4);
        if (offset + length > bytes.size()) {
            return false;
        }
    }
    return true;
}

// Fonts stay loaded for the life of the process: a game uses two or three, and labels come and go.
std::shared_ptr<const FontFace> loadFont(const std::string& fontFile) {
    static std::unordered_map<std::string, std::shared_ptr<const FontFace>> loaded;
    FileUtils& files = FileUtils::getInstance();
    std::string path = files.fullPathForFilename(fontFile);
    if (path.empty()) {
        STAGE_LOG_WARN("label", "%s: font not found in the search paths", fontFile.c_str());
        return nullptr;
    }
    if (auto it = loaded.find(path); it != loaded.end()) {
        return it->second;
    }
    auto face = std::make_shared<FontFace>();
    if (!files.readFile(path, face->bytes)) {
        return nullptr; // the reader has logged why
    }
    const auto* data = reinterpret_cast<const unsigned char*>(face->bytes.data());
    if (!tableDirectoryFits(face->bytes) || !stbtt_InitFont(&face->info, data, 0)) {
        STAGE_LOG_WARN("label", "%s: not a usable TrueType font (damaged or another format)", path.c_str());
        return nullptr;
    }
    loaded.emplace(path, face);
    return face;
}

// One code point from UTF-8 at text[i], advancing i; malformed bytes read as U+FFFD.
int nextCodePoint(const std::string& text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80) {
        return lead;
    }
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4) {
        return 0xFFFD;
    }
    int code = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        code = (code << 6) | (byte(i++) & 0x3F);
    }
    return code;
}

struct LaidOutLine {
    std::vector<int> glyphs;
    std::vector<float> penX; // where each glyph's origin sits, from the line's start
    float width = 0.0f;
};

std::vector<LaidOutLine> layOut(const stbtt_fontinfo& font, const std::string& text, float scale) {
    std::vector<LaidOutLine> lines(1);
    int previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        int code = nextCodePoint(text, i);
        if (code == '\n') {
            lines.emplace_back();
            previous = 0;
            continue;
        }
        LaidOutLine& line = lines.back();
        int glyph = stbtt_FindGlyphIndex(&font, code);
        if (previous != 0) {
            line.width += scale * static_cast<float>(stbtt_GetGlyphKernAdvance(&font, previous, glyph));
        }
        int advance = 0;
        int leftBearing = 0;
        stbtt_GetGlyphHMetrics(&font, glyph, &advance, &leftBearing);
        line.glyphs.push_back(glyph);
        line.penX.push_back(line.width);
        line.width += scale * static_cast<float>(advance);
        previous = glyph;
    }
    return lines;
}

} // namespace

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return createAutoreleasedWith<Label>(
        [&](Label& label) { return label.initWithText(text, fontFile, fontSize); });
}

const char* Label::defaultFontFile() {
    return "fonts/DejaVuSans.ttf";
}

bool Label::initWithText(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!Sprite::init()) {
        return false;
    }
    font_ = loadFont(fontFile);
    fontFile_ = fontFile;
    if (!font_ && fontFile != defaultFontFile()) {
        STAGE_LOG_WARN("label", "%s: using %s instead", fontFile.c_str(), defaultFontFile());
        font_ = loadFont(defaultFontFile());
        fontFile_ = defaultFontFile();
    }
    if (!font_) {
        return false;
    }
    text_ = text;
    fontSize_ = fontSize;
    render();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) {
        return; // HUDs set their labels every frame; the picture is only redone on change
    }
    text_ = text;
    render();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) {
        return;
    }
    fontSize_ = size;
    render();
}

void Label::setAlignment(TextAlignment alignment) {
    if (alignment == alignment_) {
        return;
    }
    alignment_ = alignment;
    render();
}

void Label::render() {
    if (!font_ || !(fontSize_ > 0.0f) || text_.empty()) { // a NaN size draws nothing too
        setTexture(nullptr);
        return;
    }
    // Rasterised at the screen's pixel size, not the design size, so that text stays sharp when
    // the design resolution is stretched onto a larger screen.
    rasterScale_ = std::clamp(Director::getInstance().getContentScale(), 0.25f, 4.0f);
    float pixelSize = fontSize_ * rasterScale_;
    if (pixelSize > kLargestGlyphPixels) {
        STAGE_LOG_WARN("label", "%s: font size %g is drawn at %g, the largest there is", fontFile_.c_str(),
                       static_cast<double>(fontSize_),
                       static_cast<double>(kLargestGlyphPixels / rasterScale_));
        pixelSize = kLargestGlyphPixels;
    }
    const stbtt_fontinfo& font = font_->info;
    float scale = stbtt_ScaleForMappingEmToPixels(&font, pixelSize);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    float lineHeight = scale * static_cast<float>(ascent - descent + lineGap);
    float baseline = scale * static_cast<float>(ascent);

    std::vector<LaidOutLine> lines = layOut(font, text_, scale);
    float widest = 0.0f;
    for (const LaidOutLine& line : lines) {
        widest = std::max(widest, line.width);
    }
    float textHeight = lineHeight * static_cast<float>(lines.size());
    Size size{std::ceil(widest / rasterScale_), std::ceil(textHeight / rasterScale_)};
    // Cut in floats: a long enough text is wider than any int.
    const float largest = static_cast<float>(kLargestTextPicture);
    int width = static_cast<int>(std::min(std::ceil(widest), largest));
    int height = static_cast<int>(std::min(std::ceil(textHeight), largest));
    if (std::ceil(widest) > largest || std::ceil(textHeight) > largest) {
        STAGE_LOG_WARN("label", "%s: text of %gx%g pixels cut to %dx%d", fontFile_.c_str(),
                       static_cast<double>(widest), static_cast<double>(textHeight), width, height);
        size = Size{static_cast<float>(width) / rasterScale_, static_cast<float>(height) / rasterScale_};
    }
    if (width <= 0 || height <= 0) {
        setTexture(nullptr); // blank lines only: nothing to draw, but they take room
        setContentSize(size);
        return;
    }

    std::vector<std::uint8_t> ink(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const LaidOutLine& line = lines[row];
        float spare = widest - line.width;
        float lineStart = alignment_ == TextAlignment::Left     ? 0.0f
                          : alignment_ == TextAlignment::Center ? spare * 0.5f
                                                                : spare;
        int baselineY = static_cast<int>(std::lround(baseline + lineHeight * static_cast<float>(row)));
        for (std::size_t k = 0; k < line.glyphs.size(); ++k) {
            float penX = lineStart + line.penX[k];
            float whole = std::floor(penX);
            int boxLeft = 0;
            int boxTop = 0;
            int boxRight = 0;
            int boxBottom = 0;
            stbtt_GetGlyphBitmapBoxSubpixel(&font, line.glyphs[k], scale, scale, penX - whole, 0.0f, &boxLeft,
                                            &boxTop, &boxRight, &boxBottom);
            if (static_cast<int>(whole) + boxLeft >= width || baselineY + boxTop >= height) {
                continue; // in the part of a long text that was cut: not worth rasterising
            }
            int glyphWidth = 0;
            int glyphHeight = 0;
            int offsetX = 0;
            int offsetY = 0;
            unsigned char* bitmap =
                stbtt_GetGlyphBitmapSubpixel(&font, scale, scale, penX - whole, 0.0f, line.glyphs[k],
                                             &glyphWidth, &glyphHeight, &offsetX, &offsetY);
            if (!bitmap) {
                continue; // a space, or a glyph without outline
            }
            int left = static_cast<int>(whole) + offsetX;
            int top = baselineY + offsetY;
            blendGlyph(ink, width, height, bitmap, glyphWidth, glyphHeight, left, top);
            stbtt_FreeBitmap(bitmap, nullptr);
        }
    }

    const std::vector<std::uint8_t> rgba = whiteWithInk(ink);
    Texture* texture = Texture::createWithPixels(width, height, rgba.data(), "label:" + text_);
    setTexture(texture);
    setContentSize(size); // design units, whatever the picture's pixels (or a refused picture)
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
                 const Color3B& color) {
    Texture* texture = getTexture();
    Color4B tint = tintOf(color, opacity);
    if (!texture || tint.a == 0) {
        return;
    }
    float unitsPerPixel = 1.0f / rasterScale_;
    renderer.drawTexture(*texture, Rect{{0, 0}, texture->getContentSize()},
                         nodeToWindow * AffineTransform::scaling(unitsPerPixel, unitsPerPixel), tint);
}

} // namespace stage
