#pragma once
// A layer filled with one colour. The colour's alpha is the layer's opacity, so it fades and cascades
// like any node.

#include "stage/Layer.h"

namespace stage {

/// A coloured rectangle that is also a layer.
class ColorLayer : public Layer {
public:
    /// A window-sized layer of color.
    static ColorLayer* create(const Color4B& color);
    /// A layer of color, width x height design units.
    static ColorLayer* create(const Color4B& color, float width, float height);
    /// Sets up a window-sized, fully transparent black layer.
    bool init() override;
    /// Sets up a layer of color (alpha becomes the opacity), width x height design units.
    virtual bool initWithColor(const Color4B& color, float width, float height);

    /// Fills the content box with the node's colour and displayed opacity.
    void draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
              const Color3B& color) override;
};

} // namespace stage
