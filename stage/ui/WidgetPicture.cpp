/*
 * Loads a texture by path and draws all or part of it stretched over a rectangle of the widget.
 * draw passes the whole texture as the source to drawPart, where the checks, the alpha and the
 * transform are worked out. Without a texture the size is zero and nothing is drawn.
 */
#include "stage/ui/WidgetPicture.h"

#include "stage/Director.h"
#include "stage/Renderer.h"
#include "stage/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace stage {

bool WidgetPicture::load(const std::string& path) {
    // The path is kept even when loading fails, so getPath may name a picture that isLoaded
    // denies.
    path_ = path;
    texture_.reset(path.empty() ? nullptr : Director::getInstance().getTextureCache().addImage(path));
    return path.empty() || texture_;
}

Size WidgetPicture::getSize() const {
    return texture_ ? texture_->getContentSize() : Size{};
}

void WidgetPicture::draw(Renderer& renderer, const AffineTransform& nodeToWindow, const Rect& target,
                         float opacity, const Color3B& color) const {
    if (texture_) {
        drawPart(renderer, nodeToWindow, {Vec2{}, texture_->getContentSize()}, target, opacity, color);
    }
}

void WidgetPicture::drawPart(Renderer& renderer, const AffineTransform& nodeToWindow, const Rect& source,
                             const Rect& target, float opacity, const Color3B& color) const {
    // The source size is a divisor below, so empty rectangles must leave here.
    if (!texture_ || source.size.width <= 0.0f || source.size.height <= 0.0f || target.size.width <= 0.0f ||
        target.size.height <= 0.0f) {
        return;
    }
    // Clamping first keeps the value within a byte: 0.5 gives 127.5, which rounds to 128.
    auto alpha = static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    if (alpha == 0) {
        return;
    }
    // The renderer draws the source rectangle at (0, 0) in its own size; move and stretch it.
    AffineTransform place = AffineTransform::translation(target.origin.x, target.origin.y) *
                            AffineTransform::scaling(target.size.width / source.size.width,
                                                     target.size.height / source.size.height);
    renderer.drawTexture(*texture_, source, nodeToWindow * place, Color4B{color.r, color.g, color.b, alpha});
}

} // namespace stage
