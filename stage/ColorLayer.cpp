/*
 * Draws a layer as one filled rectangle, keeping its colour, opacity and size in the node's own
 * properties, from which the tint and the box are taken when drawing.
 */
#include "stage/ColorLayer.h"

#include "stage/Director.h"
#include "stage/Renderer.h"

namespace stage {

// Takes the window size as it is at this moment; nothing here follows a later change.
ColorLayer* ColorLayer::create(const Color4B& color) {
    Size window = Director::getInstance().getWinSize();
    return create(color, window.width, window.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    return createAutoreleasedWith<ColorLayer>(
        [&](ColorLayer& layer) { return layer.initWithColor(color, width, height); });
}

bool ColorLayer::init() {
    Size window = Director::getInstance().getWinSize();
    return initWithColor(Color4B{0, 0, 0, 0}, window.width, window.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size{width, height});
    return true;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
                      const Color3B& color) {
    const Size& size = getContentSize();
    // tintOf rounds to whole alpha steps: an opacity of 0.001 gives 0.255, hence 0, and skips the
    // fill, while 0.002 gives 0.51, hence 1.
    Color4B tint = tintOf(color, opacity);
    if (size.width <= 0.0f || size.height <= 0.0f || tint.a == 0) {
        return; // a see-through layer (one that only catches touches) costs no fill
    }
    renderer.fillRect(Rect{{0, 0}, size}, nodeToWindow, tint);
}

} // namespace stage
