#pragma once
// A container widget: a rectangle that may be filled with a colour and/or a picture stretched to
// its size. Anchored at its bottom-left corner, and untouchable unless made touchable (a touchable
// panel takes touches that fall on it, so nothing under it sees them).

#include "stage/ui/Widget.h"
#include "stage/ui/WidgetPicture.h"

#include <string>

namespace stage {

/// A panel of a layout.
class Panel : public Widget {
public:
    /// An empty, transparent panel of size zero.
    static Panel* create();
    bool init() override;

    /// Fills the panel with color (its alpha is the fill's opacity).
    void setBackgroundColor(const Color4B& color);
    /// Leaves the panel unfilled.
    void removeBackgroundColor();
    bool hasBackgroundColor() const { return hasColor_; }
    const Color4B& getBackgroundColor() const { return color_; }
    /// Shows the PNG at path stretched over the panel (empty: none); false when it cannot be loaded.
    [[nodiscard]] bool setBackgroundPicture(const std::string& path);
    const std::string& getBackgroundPicture() const { return picture_.getPath(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
              const Color3B& color) override;

private:
    bool hasColor_ = false;
    Color4B color_{0, 0, 0, 0};
    WidgetPicture picture_;
};

} // namespace stage
