/*
 * Draws a rectangle in two layers, an optional colour fill and then a picture over it, both
 * covering the content size.
 */
#include "stage/ui/Panel.h"

#include "stage/Renderer.h"

#include <algorithm>
#include <cmath>

namespace stage {

Panel* Panel::create() {
    return createAutoreleased<Panel>();
}

bool Panel::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint({0.0f, 0.0f});
    return true;
}

void Panel::setBackgroundColor(const Color4B& color) {
    hasColor_ = true;
    color_ = color;
}

void Panel::removeBackgroundColor() {
    // The colour itself stays stored; only the flag decides whether draw fills.
    hasColor_ = false;
}

bool Panel::setBackgroundPicture(const std::string& path) {
    return picture_.load(path);
}

void Panel::draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
                 const Color3B& color) {
    Rect area{Vec2{}, getContentSize()};
    if (hasColor_) {
        // Opacity scales the fill's own alpha: 0.5 with an alpha of 255 gives 127.5, rounded to
        // 128.
        float alpha = std::clamp(opacity, 0.0f, 1.0f) * static_cast<float>(color_.a);
        // The tint multiplies each channel in int and divides by 255, so 255 leaves a channel
        // unchanged, and 200 tinted by 128 gives 100.
        Color4B fill{static_cast<std::uint8_t>(color_.r * color.r / 255),
                     static_cast<std::uint8_t>(color_.g * color.g / 255),
                     static_cast<std::uint8_t>(color_.b * color.b / 255),
                     static_cast<std::uint8_t>(std::lround(alpha))};
        if (fill.a > 0 && area.size.width > 0.0f && area.size.height > 0.0f) {
            renderer.fillRect(area, nodeToWindow, fill);
        }
    }
    picture_.draw(renderer, nodeToWindow, area, opacity, color);
}

} // namespace stage
