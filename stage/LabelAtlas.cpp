/*
 * Draws a string byte by byte from fixed-size cells of one picture. Setup checks the cell size,
 * fetches the picture from the director's texture cache and stores both before setString derives
 * the content size from them. Drawing then turns each byte into a cell number and places that cell
 * along the x axis.
 */
#include "stage/LabelAtlas.h"

#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Renderer.h"
#include "stage/Sprite.h"
#include "stage/TextureCache.h"

namespace stage {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& atlasFile, int cellWidth,
                               int cellHeight, char startChar) {
    return createAutoreleasedWith<LabelAtlas>([&](LabelAtlas& label) {
        return label.initWithString(text, atlasFile, cellWidth, cellHeight, startChar);
    });
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& atlasFile, int cellWidth,
                                int cellHeight, char startChar) {
    if (cellWidth <= 0 || cellHeight <= 0) {
        STAGE_LOG_WARN("label", "%s: cells of %dx%d pixels cannot be drawn", atlasFile.c_str(), cellWidth,
                       cellHeight);
        return false;
    }
    Texture* texture = Director::getInstance().getTextureCache().addImage(atlasFile);
    if (!texture) {
        return false; // the cache has said which file and why
    }
    // A picture smaller than one cell is only warned about: the label is still created and keeps
    // its width.
    if (texture->getPixelsWide() < cellWidth || texture->getPixelsHigh() < cellHeight) {
        STAGE_LOG_WARN("label", "%s: the %dx%d picture holds no whole %dx%d cell; nothing will show",
                       atlasFile.c_str(), texture->getPixelsWide(), texture->getPixelsHigh(), cellWidth,
                       cellHeight);
    }
    texture_.reset(texture);
    cellWidth_ = cellWidth;
    cellHeight_ = cellHeight;
    startChar_ = startChar;
    text_.clear();
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    // The length counts bytes, so a two-byte UTF-8 character widens the label by two cells.
    setContentSize(Size{static_cast<float>(cellWidth_) * static_cast<float>(text_.size()),
                        static_cast<float>(cellHeight_)});
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
                      const Color3B& color) {
    Color4B tint = tintOf(color, opacity);
    if (!texture_ || tint.a == 0) {
        return;
    }
    // texture_ is set only after the cell size passed its check, so past the guard above neither
    // division is by zero.
    int columns = texture_->getPixelsWide() / cellWidth_;
    int cells = columns * (texture_->getPixelsHigh() / cellHeight_);
    float width = static_cast<float>(cellWidth_);
    float height = static_cast<float>(cellHeight_);
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // Going through unsigned char keeps bytes above 127 from turning negative where char is
        // signed. In a 160x32 picture of 16x16 cells (10 columns, 20 cells) with startChar '0',
        // 'A' gives 65 - 48 = 17: column 7 of row 1, at (112, 16).
        int cell = static_cast<unsigned char>(text_[i]) - static_cast<unsigned char>(startChar_);
        // With zero columns cells is zero too, so the character is skipped before the division by
        // columns below.
        if (cell < 0 || cell >= cells) {
            continue;
        }
        Rect source{width * static_cast<float>(cell % columns), height * static_cast<float>(cell / columns),
                    width, height};
        AffineTransform place =
            nodeToWindow * AffineTransform::translation(width * static_cast<float>(i), 0.0f);
        renderer.drawTexture(*texture_, source, place, tint);
    }
}

} // namespace stage
