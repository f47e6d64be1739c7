// The page's picture decoder, built natively on the same Debian libwebp sources: this program links
// stage/backend/web/WebPictureDecoder.cpp, whose readPicture takes the place of the desktop's.
#include "stage/Director.h"
#include "stage/PictureDecoder.h"
#include "stage/TextureCache.h"
#include "support/SceneWithFilesFixture.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

const std::string kFixtures = QUELLMOOR_SOURCE_DIR "/tests/stage/backend/web/pictures/fixtures";

// tiny.webp's 3 × 2 pixels: a transparent pixel's colour is kept too (cwebp -exact).
constexpr std::array<std::uint8_t, 24> kTinyPixels{255, 0, 0,   255, 0,   255, 0,   128, 10,  20,  30, 0,
                                                   0,   0, 255, 255, 255, 255, 255, 1,   200, 100, 50, 0};

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The damaged files go to a folder of this process's own, the second search path.
std::string damagedFolder() {
    // The static local is built on the first call, so the fixture, the writer and the clean-up all
    // get the same path. The process id in the name keeps test processes running side by side from
    // deleting each other's files.
    static const std::string folder =
        (std::filesystem::temp_directory_path() / ("web_pictures_" + std::to_string(::getpid()))).string();
    return folder;
}

class WebPictureDecoderTest : public testsupport::SceneWithFilesFixture {
protected:
    // The undamaged fixtures come first in the search order, so a damaged file needs a name that
    // the fixtures folder doesn't have, or the intact one would be found instead.
    WebPictureDecoderTest() : SceneWithFilesFixture({kFixtures, damagedFolder()}) {
        // An ofstream creates a file but no folders, so UI must exist before writeDamaged runs.
        std::filesystem::create_directories(damagedFolder() + "/UI");
    }
    ~WebPictureDecoderTest() override { std::filesystem::remove_all(damagedFolder()); }

    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before a test asks for the picture.
    static void writeDamaged(const std::string& name, const std::string& bytes) {
        std::ofstream(damagedFolder() + "/UI/" + name, std::ios::binary) << bytes;
    }

    stage::TextureCache& cache() { return stage::Director::getInstance().getTextureCache(); }
};

TEST_F(WebPictureDecoderTest, APngNameIsReadFromItsLosslessWebpPixelForPixel) {
    stage::DecodedPicture picture;
    std::string file;
    std::string why;
    ASSERT_TRUE(stage::readPicture("UI/tiny.png", picture, file, why)) << why;
    EXPECT_EQ(file, "UI/tiny.webp");
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    // std::equal takes its length from kTinyPixels and reads 24 bytes of rgba unchecked. The two
    // size assertions above come first for that reason: 3 × 2 pixels × 4 channels = 24.
    EXPECT_TRUE(std::equal(kTinyPixels.begin(), kTinyPixels.end(), picture.rgba.get()));

    stage::Texture* texture = cache().addImage("UI/tiny.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache().getTextureForKey("UI/tiny.png"), texture); // cached under the name asked for
    EXPECT_TRUE(logs.empty());
}

TEST_F(WebPictureDecoderTest, AMissingOrDamagedWebpIsOneLineNamingItAndNoPicture) {
    const std::string good = bytesOf(kFixtures + "/UI/tiny.webp");
    std::string flipped = good;
    // Bytes 0 to 24 stay intact: 12 of RIFF header, 8 of chunk header, 1 signature byte and 4
    // holding the picture's size. The file therefore passes the header checks and fails only once
    // its compressed data is decoded.
    for (std::size_t i = 25; i < flipped.size(); ++i) {
        flipped[i] = static_cast<char>(~flipped[i]);
    }
    std::string longer = good;
    longer[16] = static_cast<char>(longer[16] + 40); // the chunk claims more bytes than the file has
    writeDamaged("cut.webp", good.substr(0, good.size() - 6));
    writeDamaged("flipped.webp", flipped);
    writeDamaged("longer.webp", longer);
    writeDamaged("empty.webp", "");
    // The 16 bytes kept end just after the chunk's name, and the four zeros are its length, so the
    // chunk is lossless by name but holds nothing.
    writeDamaged("header.webp", good.substr(0, 16) + std::string(4, '\0')); // an empty chunk
    struct Case {
        const char* path;
        const char* line;
    };
    for (Case c : {Case{"UI/missing.png", "texture: UI/missing.webp: picture not found in the search paths"},
                   Case{"UI/lossy.png", "texture: UI/lossy.webp: not a lossless WebP (chunk \"VP8X\")"},
                   Case{"UI/empty.png", "texture: UI/empty.webp: not a WebP file"},
                   Case{"UI/longer.png", "texture: UI/longer.webp: cut short"},
                   Case{"UI/cut.png", "texture: UI/cut.webp: cut short"},
                   Case{"UI/header.png", "texture: UI/header.webp: damaged lossless WebP"},
                   Case{"UI/flipped.png", "texture: UI/flipped.webp: damaged lossless WebP"}}) {
        SCOPED_TRACE(c.path);
        // The record is emptied for each case, so the count of one below covers this picture
        // alone.
        logs.clear();
        EXPECT_EQ(cache().addImage(c.path), nullptr);
        ASSERT_EQ(logs.size(), 1u);
        // rfind with position 0 matches only at the start, so the line may go on after the
        // expected text.
        EXPECT_EQ(logs[0].rfind(c.line, 0), 0u) << logs[0];
        EXPECT_EQ(cache().getTextureForKey(c.path), nullptr);
    }
}

} // namespace
