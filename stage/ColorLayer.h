#pragma once
// A layer filled with one colour.

#include "stage/Layer.h"

namespace stage {

/// A coloured rectangle that is also a layer.
class ColorLayer : public Layer {
public:
    /// A window-sized layer of color.
    static ColorLayer* create(const Color4B& color);
    /// A layer of color, width x height design units.
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
              const Color3B& color) override;
};

} // namespace stage
