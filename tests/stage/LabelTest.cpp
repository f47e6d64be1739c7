/*
 * Rasterises real text with a TrueType font and checks sizes, pixels and draw records through a
 * null backend. The fixture sets up the director, a running scene, a warning collector and, on
 * request, a scratch folder for font files. Some tests read the label's texture directly and
 * measure its alpha, called ink here; others run a frame and inspect what was drawn. Director, log
 * sink and file search paths are process-wide, so each test has to put them back. Expected sizes
 * are derived from the font's own metrics, which ties the numbers to this font.
 */
#include "stage/Label.h"

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/backend/null/NullBackend.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An absolute path, so the label tests need this font installed at exactly this place.
const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// DejaVu Sans: ascender 1901, descender -483, no line gap, 2048 units per em.
constexpr float kLineHeightPerEm = 2384.0f / 2048.0f;

// Gives each test a running scene on a null backend, and helpers for reading the pixels a label
// produced.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::Director& director = stage::Director::getInstance();
        auto backend = std::make_unique<stage::NullBackend>();
        // Taken before ownership moves to the director; the pointer is good until that backend is
        // replaced or the director is reset.
        backend_ = backend.get();
        director.setBackend(std::move(backend));
        scene_ = stage::Scene::create();
        director.runWithScene(scene_);
        // Saved because some tests replace the search paths, and FileUtils is a singleton that
        // later tests share.
        savedPaths_ = stage::FileUtils::getInstance().getSearchPaths();
        stage::setLogSink([this](stage::LogLevel level, const std::string&, const std::string& message) {
            if (level >= stage::LogLevel::Warning) {
                warnings_.push_back(message);
            }
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it is dropped first and nothing logged
        // during the reset below can reach warnings_.
        stage::setLogSink({});
        stage::FileUtils::getInstance().setSearchPaths(savedPaths_);
        stage::Director::getInstance().reset();
        // Empty unless the test called folder(); then everything written there is deleted.
        if (!folder_.empty()) {
            fs::remove_all(folder_);
        }
    }

    // A scratch resource folder of this test.
    fs::path folder() {
        // Made on first use, so tests that need no files leave nothing on disk. The running test's
        // name keeps the folders of different tests apart.
        if (folder_.empty()) {
            folder_ = fs::temp_directory_path() /
                      ("stage-label-" +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
            fs::create_directories(folder_ / "fonts");
        }
        return folder_;
    }

    // The alpha of the label's picture at (x, y), y down from the top row.
    static int inkAt(const stage::Label& label, int x, int y) {
        // Pixels are four bytes, row after row, with alpha last. In a picture 10 wide, (2, 1) is
        // pixel 12 and its alpha is byte 51. The label must have a texture and the point must lie
        // inside it, as neither is checked here.
        const std::vector<std::uint8_t>* pixels = stage::NullBackend::pixelsOf(*label.getTexture());
        int width = label.getTexture()->getPixelsWide();
        return (*pixels)[static_cast<std::size_t>((y * width + x) * 4 + 3)];
    }

    // Total ink in columns [x0, x1) of rows [y0, y1).
    static long inkIn(const stage::Label& label, int x0, int x1, int y0, int y1) {
        // The upper bounds are excluded, so neighbouring ranges can share an edge without counting
        // a column or row twice. A sum of 0 means the area is fully transparent.
        long sum = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                sum += inkAt(label, x, y);
            }
        }
        return sum;
    }

    stage::NullBackend* backend_ = nullptr;
    stage::Scene* scene_ = nullptr;
    std::vector<std::string> savedPaths_;
    std::vector<std::string> warnings_;
    fs::path folder_;
};

TEST_F(LabelTest, ContentSizeComesFromTheFontsMetrics) {
    stage::Label* label = stage::Label::create("Hello", kFont, 32);
    ASSERT_NE(label, nullptr);
    // 32 * 2384 / 2048 is 37.25, which rounds up to 38.
    EXPECT_EQ(label->getContentSize().height, std::ceil(32 * kLineHeightPerEm));
    // Advances of H, e, l, l, o: 1542 + 1260 + 569 + 569 + 1253 font units; kerning may nudge it.
    float advances = 5193.0f / 2048.0f * 32;
    EXPECT_NEAR(label->getContentSize().width, advances, 3.0f);

    stage::Label* twoLines = stage::Label::create("Hello\nHi", kFont, 32);
    // The lines are added before rounding: 2 * 37.25 = 74.5 gives 75, where rounding each line
    // first would give 76.
    EXPECT_EQ(twoLines->getContentSize().height, std::ceil(2 * 32 * kLineHeightPerEm));
    EXPECT_EQ(twoLines->getContentSize().width, label->getContentSize().width); // the widest line

    float narrow = stage::Label::create("iii", kFont, 32)->getContentSize().width;
    float wide = stage::Label::create("WWW", kFont, 32)->getContentSize().width;
    // Shows that widths come from each glyph's own advance; with a fixed advance both words would
    // be equally wide.
    EXPECT_LT(narrow * 2, wide);

    label->setFontSize(64);
    EXPECT_EQ(label->getContentSize().height, std::ceil(64 * kLineHeightPerEm));
    // Twice the advances at size 32, about 162, with a slightly wider tolerance because any
    // kerning doubles as well.
    EXPECT_NEAR(label->getContentSize().width, 2 * advances, 4.0f);
}

TEST_F(LabelTest, DrawsAWhitePictureTintedByTheNodeColour) {
    stage::Label* label = stage::Label::create("Score", kFont, 24);
    label->setColor({255, 200, 0});
    label->setOpacity(51);
    label->setPosition(360, 640);
    scene_->addChild(label);
    stage::Director::getInstance().mainLoopWithDelta(0.0f);

    const auto& frame = backend_->nullRenderer().lastFrame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].color, (stage::Color4B{255, 200, 0, 51}));
    // The default backend draws at scale one, so picture pixels and content units agree; the
    // larger-screen test covers the case where they differ.
    EXPECT_EQ(frame[0].sourceRect.size, label->getContentSize());
    // The centre of the drawn picture falls on the position, so a label is anchored at its middle.
    EXPECT_FLOAT_EQ(frame[0].windowCenter().x, 360.0f);
    EXPECT_FLOAT_EQ(frame[0].windowCenter().y, 640.0f);

    const std::vector<std::uint8_t>* pixels = stage::NullBackend::pixelsOf(*label->getTexture());
    ASSERT_NE(pixels, nullptr);
    int maxInk = 0;
    // Steps one pixel at a time. Colour must be white even where alpha is 0, because the glyph
    // shape lives in alpha alone and the node's colour supplies the tint.
    for (std::size_t i = 0; i < pixels->size(); i += 4) {
        EXPECT_EQ((*pixels)[i], 255);
        EXPECT_EQ((*pixels)[i + 1], 255);
        EXPECT_EQ((*pixels)[i + 2], 255);
        maxInk = std::max(maxInk, static_cast<int>((*pixels)[i + 3]));
    }
    EXPECT_EQ(maxInk, 255); // solid strokes are fully covered
}

TEST_F(LabelTest, OnALargerScreenThePictureHasTheScreensPixels) {
    // Measured on the fixture's backend, before the reset, as the reference that the scaled label
    // has to match. Just the size is kept, not the label.
    stage::Size designSize = stage::Label::create("Hello", kFont, 32)->getContentSize();

    stage::Director& director = stage::Director::getInstance();
    // Ends the fixture's director state, so backend_ and scene_ are stale until they are assigned
    // again below.
    director.reset();
    auto backend = std::make_unique<stage::NullBackend>(stage::Size{1080, 1920});
    backend_ = backend.get();
    director.setBackend(std::move(backend));
    // 1080 / 720 and 1920 / 1280 are both 1.5, so the design area fills the screen exactly and one
    // factor holds for both axes.
    director.setDesignResolutionSize(720, 1280, stage::ResolutionPolicy::FixedWidth);
    scene_ = stage::Scene::create();
    director.runWithScene(scene_);

    stage::Label* label = stage::Label::create("Hello", kFont, 32);
    EXPECT_NEAR(label->getContentSize().width, designSize.width, 1.0f);
    EXPECT_NEAR(label->getContentSize().height, designSize.height, 1.0f);
    // The content size stays in design units while the picture grows by 1.5. The tolerances leave
    // room for rounding up to whole pixels.
    EXPECT_NEAR(label->getTexture()->getPixelsWide(), 1.5f * designSize.width, 2.0f);
    EXPECT_NEAR(label->getTexture()->getPixelsHigh(), 1.5f * designSize.height, 2.0f);

    label->setPosition(360, 640);
    scene_->addChild(label);
    director.mainLoopWithDelta(0.0f);
    const auto& frame = backend_->nullRenderer().lastFrame();
    ASSERT_EQ(frame.size(), 1u);
    // The picture covers the content box: one picture pixel per screen pixel.
    stage::Rect onScreen = frame[0].nodeToWindow.applyToRect({{0, 0}, frame[0].sourceRect.size});
    EXPECT_NEAR(onScreen.size.width, label->getTexture()->getPixelsWide(), 1e-3f);
    EXPECT_NEAR(onScreen.size.width, 1.5f * label->getContentSize().width, 1.5f);
    // The design position (360, 640) times 1.5 is (540, 960).
    EXPECT_NEAR(onScreen.midX(), 540.0f, 1.0f);
    EXPECT_NEAR(onScreen.midY(), 960.0f, 1.0f);
}

TEST_F(LabelTest, LinesAreAlignedWithinTheWidestLine) {
    // The single "i" is much narrower than a third of the W line, so its ink can fall wholly
    // within one third of the picture.
    stage::Label* label = stage::Label::create("i\nWWWWWW", kFont, 32);
    int width = static_cast<int>(label->getContentSize().width);
    // Truncated from 37.25 to 37, which serves as the row where the second line begins.
    int lineHeight = static_cast<int>(32 * kLineHeightPerEm);
    // Integer division can leave one or two columns at the right edge outside the three thirds of
    // the loop.
    int third = width / 3;
    struct Case {
        stage::TextAlignment alignment;
        int inkyThird; // where the short first line's ink is: 0 left, 1 middle, 2 right
    };
    for (Case c : {Case{stage::TextAlignment::Left, 0}, Case{stage::TextAlignment::Center, 1},
                   Case{stage::TextAlignment::Right, 2}}) {
        label->setAlignment(c.alignment);
        // Alignment moves lines inside the picture and must not change its width, or the thirds
        // would no longer match.
        EXPECT_EQ(static_cast<int>(label->getContentSize().width), width);
        for (int t = 0; t < 3; ++t) {
            long ink = inkIn(*label, t * third, (t + 1) * third, 0, lineHeight);
            if (t == c.inkyThird) {
                EXPECT_GT(ink, 0) << "alignment " << static_cast<int>(c.alignment) << ", third " << t;
            } else {
                EXPECT_EQ(ink, 0) << "alignment " << static_cast<int>(c.alignment) << ", third " << t;
            }
        }
        // The long second line fills both ends whatever the alignment.
        EXPECT_GT(inkIn(*label, 0, third, lineHeight, 2 * lineHeight), 0);
        EXPECT_GT(inkIn(*label, 2 * third, width, lineHeight, 2 * lineHeight), 0);
    }
}

TEST_F(LabelTest, ThePictureIsRedoneOnlyWhenSomethingChanges) {
    stage::Label* label = stage::Label::create("12", kFont, 24);
    // The baseline is the count after the first picture, so only textures made by the setters are
    // compared.
    int made = backend_->texturesCreated();
    // Each setter repeats the value already in force, so none of them may create a texture.
    label->setString("12");
    label->setFontSize(24);
    label->setAlignment(stage::TextAlignment::Left);
    EXPECT_EQ(backend_->texturesCreated(), made);

    float before = label->getContentSize().width;
    label->setString("1234");
    EXPECT_EQ(backend_->texturesCreated(), made + 1);
    EXPECT_EQ(label->getString(), "1234");
    EXPECT_GT(label->getContentSize().width, before);
}

TEST_F(LabelTest, EmptyTextAndZeroSizeDrawNothing) {
    stage::Label* label = stage::Label::create("", kFont, 24);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), stage::Size(0, 0));
    // Without ink there is no texture at all, so code that reads getTexture() has to expect null.
    EXPECT_EQ(label->getTexture(), nullptr);

    label->setString("\n"); // two blank lines: no ink, but they take room
    EXPECT_EQ(label->getTexture(), nullptr);
    // 2 * 24 * 2384 / 2048 is 55.875, so the height is 56.
    EXPECT_EQ(label->getContentSize().height, std::ceil(2 * 24 * kLineHeightPerEm));

    // Text alone is not enough: a size of 0 must also drop the picture that "x" had just been
    // given.
    label->setString("x");
    label->setFontSize(0);
    EXPECT_EQ(label->getTexture(), nullptr);
    scene_->addChild(label);
    stage::Director::getInstance().mainLoopWithDelta(0.0f);
    EXPECT_TRUE(backend_->nullRenderer().lastFrame().empty());
}

TEST_F(LabelTest, AHugeFontSizeIsDrawnAtTheLargestSizeThereIs) {
    // A font size from a damaged layout once crashed the rasteriser: the picture was cut, but every
    // glyph was still rasterised at full size.
    const float sizes[] = {1.0e6f, 3.0e38f, INFINITY};
    for (float size : sizes) {
        warnings_.clear();
        stage::Label* label = stage::Label::create("W\nW", kFont, size);
        ASSERT_NE(label, nullptr) << size;
        ASSERT_NE(label->getTexture(), nullptr) << size;
        // 2 * 512 * 2384 / 2048 is exactly 1192, the same for all three sizes, because the size is
        // limited before anything is measured.
        EXPECT_EQ(label->getContentSize().height, std::ceil(2 * 512 * kLineHeightPerEm))
            << "512 pixels to the em";
        const int width = label->getTexture()->getPixelsWide();
        const int height = label->getTexture()->getPixelsHigh();
        EXPECT_GT(inkIn(*label, 0, width, 0, height), 0) << "the text is drawn";
        ASSERT_FALSE(warnings_.empty()) << size;
        // The limit is not applied silently: the first warning has to mention the font size.
        EXPECT_NE(warnings_[0].find("font size"), std::string::npos) << warnings_[0];
    }
    // NaN compares false with every number, so it needs an answer of its own; here it acts like
    // size 0 and not like the largest size.
    EXPECT_EQ(stage::Label::create("x", kFont, NAN)->getTexture(), nullptr) << "no size, nothing drawn";
}

TEST_F(LabelTest, TextIsReadAsUtf8) {
    float e = stage::Label::create("e", kFont, 32)->getContentSize().width;
    // Two bytes forming one character. Read byte by byte they would give two glyphs and a greater
    // width than "e".
    float eAcute = stage::Label::create("\xC3\xA9", kFont, 32)->getContentSize().width; // é
    EXPECT_EQ(eAcute, e);
    // Broken sequences become one replacement glyph each, never a read past the end.
    stage::Label* broken = stage::Label::create("a\xC3", kFont, 32);
    ASSERT_NE(broken, nullptr);
    EXPECT_GT(broken->getContentSize().width, stage::Label::create("a", kFont, 32)->getContentSize().width);
    // 0xFF and 0xFE can never occur in UTF-8, and 0xE2 0x82 is a three-byte sequence cut short
    // after two.
    EXPECT_NE(stage::Label::create("\xFF\xFE\xE2\x82", kFont, 32), nullptr);
}

TEST_F(LabelTest, AFontThatCannotBeLoadedFallsBackToTheDefaultFont) {
    // The good copy has to be in the scratch folder, since the search paths are about to be
    // narrowed to it.
    fs::copy_file(kFont, folder() / "fonts" / "DejaVuSans.ttf");
    {
        // The first 4000 bytes of the real font: it opens and begins like a font, which reaches a
        // later failure than a missing file does.
        std::ofstream damaged(folder() / "fonts" / "damaged.ttf", std::ios::binary);
        std::ifstream whole(kFont, std::ios::binary);
        std::string head(4000, '\0'); // the table directory survives; the tables it names do not
        whole.read(head.data(), static_cast<std::streamsize>(head.size()));
        damaged.write(head.data(), static_cast<std::streamsize>(head.size()));
    }
    stage::FileUtils::getInstance().setSearchPaths({folder().string()});

    for (const char* fontFile : {"fonts/missing.ttf", "fonts/damaged.ttf"}) {
        warnings_.clear();
        stage::Label* label = stage::Label::create("ok", fontFile, 24);
        ASSERT_NE(label, nullptr) << fontFile;
        // The label reports the font it really uses, not the one it was asked for.
        EXPECT_EQ(label->getFontFile(), stage::Label::defaultFontFile());
        EXPECT_GT(label->getContentSize().width, 0.0f);
        ASSERT_FALSE(warnings_.empty());
        // The first warning must name the requested file, so the log tells which font went wrong.
        EXPECT_NE(warnings_[0].find(fontFile), std::string::npos) << warnings_[0];
    }
}

TEST_F(LabelTest, NoUsableFontGivesNull) {
    stage::FileUtils::getInstance().setSearchPaths({folder().string()});
    {
        // Takes the place of the fallback font with plain text, so both the requested font and the
        // fallback fail.
        std::ofstream notAFont(folder() / "fonts" / "DejaVuSans.ttf", std::ios::binary);
        notAFont << "this is not a font";
    }
    EXPECT_EQ(stage::Label::create("ok", "fonts/missing.ttf", 24), nullptr);
    // Asking for the default font directly must also end in null, with no further font to try.
    EXPECT_EQ(stage::Label::create("ok", stage::Label::defaultFontFile(), 24), nullptr);
    ASSERT_FALSE(warnings_.empty());
    // The last warning is about the fallback file, as that is the last one tried.
    EXPECT_NE(warnings_.back().find("DejaVuSans.ttf"), std::string::npos) << warnings_.back();
}

} // namespace
