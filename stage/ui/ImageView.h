#pragma once
// A widget that shows one picture; its size is the picture's.

#include "stage/ui/Widget.h"
#include "stage/ui/WidgetPicture.h"

#include <string>

namespace stage {

/// A picture of a layout.
class ImageView : public Widget {
public:
    /// An image view showing nothing.
    static ImageView* create();
    /// An image view of the PNG at path (a picture that cannot be loaded shows nothing).
    static ImageView* create(const std::string& path);
    using Widget::init;
    virtual bool init(const std::string& path);

    /// Shows the PNG at path (empty: nothing) and takes its size; false when it cannot be loaded.
    [[nodiscard]] bool loadPicture(const std::string& path);
    const std::string& getPicture() const { return picture_.getPath(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
              const Color3B& color) override;

private:
    WidgetPicture picture_;
};

} // namespace stage
