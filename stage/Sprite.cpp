/*
 * Shows a rectangle of a texture as a node. The init methods meet in initWithTexture, and those
 * given a path first get their texture from the director's cache. setTextureRect cuts a rectangle
 * to the texture and makes its size the content size, so the two change together. draw reads that
 * state, adds the mirroring and hands the picture to the renderer.
 */
#include "stage/Sprite.h"

#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Renderer.h"
#include "stage/TextureCache.h"

#include <algorithm>

namespace stage {

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& path) {
    return createAutoreleasedWith<Sprite>([&](Sprite& s) { return s.initWithFile(path); });
}

Sprite* Sprite::create(const std::string& path, const Rect& rect) {
    return createAutoreleasedWith<Sprite>([&](Sprite& s) { return s.initWithFile(path, rect); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    // The size is read only behind the null test; a null texture goes on with an empty rectangle.
    Rect whole = texture ? Rect{{0, 0}, texture->getContentSize()} : Rect{};
    return createWithTexture(texture, whole);
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return createAutoreleasedWith<Sprite>([&](Sprite& s) { return s.initWithTexture(texture, rect); });
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect{});
}

bool Sprite::initWithFile(const std::string& path) {
    Texture* texture = Director::getInstance().getTextureCache().addImage(path);
    if (!texture) {
        return false; // the cache has said which file and why
    }
    return initWithTexture(texture, Rect{{0, 0}, texture->getContentSize()});
}

bool Sprite::initWithFile(const std::string& path, const Rect& rect) {
    Texture* texture = Director::getInstance().getTextureCache().addImage(path);
    if (!texture) {
        return false;
    }
    return initWithTexture(texture, rect);
}

// Returns true even for a null texture, so an empty sprite counts as a success; a picture that
// fails to load is turned away earlier, in initWithFile.
bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    setAnchorPoint({0.5f, 0.5f});
    texture_.reset(texture);
    if (texture) {
        setTextureRect(rect);
    } else {
        // rect is ignored here: setTextureRect cuts only against a texture, so it would give an
        // empty sprite the full size of rect.
        textureRect_ = Rect{};
        setContentSize(Size{});
    }
    return true;
}

void Sprite::setTexture(Texture* texture) {
    texture_.reset(texture);
    if (texture) {
        setTextureRect(Rect{{0, 0}, texture->getContentSize()});
    } else {
        textureRect_ = Rect{};
        setContentSize(Size{});
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    Rect cut = rect;
    if (texture_) {
        // A rectangle reaching outside the picture would sample garbage at the edge; keep what is
        // inside and say so, since it means a layout or an atlas does not match its picture.
        Size whole = texture_->getContentSize();
        // The lower edges are clamped first and then bound the upper ones, so width and height
        // never go negative. On a 100x50 texture, x 90 with width 20 is cut to 90..100, width 10;
        // x 120 with width 10 becomes 100..100, width 0, which draw skips.
        float minX = std::clamp(rect.minX(), 0.0f, whole.width);
        float minY = std::clamp(rect.minY(), 0.0f, whole.height);
        float maxX = std::clamp(rect.maxX(), minX, whole.width);
        float maxY = std::clamp(rect.maxY(), minY, whole.height);
        cut = Rect{minX, minY, maxX - minX, maxY - minY};
        if (!(cut == rect)) {
            STAGE_LOG_WARN("sprite", "%s: rectangle (%g, %g, %g x %g) reaches outside the %dx%d picture",
                           texture_->getName().c_str(), static_cast<double>(rect.minX()),
                           static_cast<double>(rect.minY()), static_cast<double>(rect.size.width),
                           static_cast<double>(rect.size.height), texture_->getPixelsWide(),
                           texture_->getPixelsHigh());
        }
    }
    textureRect_ = cut;
    setContentSize(cut.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
                  const Color3B& color) {
    Color4B tint = tintOf(color, opacity);
    if (!texture_ || textureRect_.size.width <= 0.0f || textureRect_.size.height <= 0.0f || tint.a == 0) {
        return;
    }
    AffineTransform toWindow = nodeToWindow;
    if (flipX_ || flipY_) {
        const Size& size = textureRect_.size;
        // Negating an axis alone would throw the picture to the other side of the origin, so the
        // size is added back. With width 40, x = 10 lands on 30 and x = 0 on 40, which keeps the
        // picture in its content box.
        AffineTransform mirror{
            flipX_ ? -1.0f : 1.0f,      0.0f, 0.0f, flipY_ ? -1.0f : 1.0f, flipX_ ? size.width : 0.0f,
            flipY_ ? size.height : 0.0f};
        toWindow = nodeToWindow * mirror;
    }
    renderer.drawTexture(*texture_, textureRect_, toWindow, tint);
}

} // namespace stage
