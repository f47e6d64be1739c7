#include "stage/ui/ImageView.h"

namespace stage {

ImageView* ImageView::create() {
    return createAutoreleased<ImageView>();
}

ImageView* ImageView::create(const std::string& path) {
    return createAutoreleased<ImageView>(path);
}

bool ImageView::init(const std::string& path) {
    if (!Widget::init()) {
        return false;
    }
    // A picture that cannot be loaded has been named by the texture cache; the image shows nothing.
    static_cast<void>(loadPicture(path));
    return true;
}

bool ImageView::loadPicture(const std::string& path) {
    bool loaded = picture_.load(path);
    // When nothing is loaded, the content size stays as it was.
    if (picture_.isLoaded()) {
        setContentSize(picture_.getSize());
    }
    return loaded;
}

void ImageView::draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
                     const Color3B& color) {
    picture_.draw(renderer, nodeToWindow, {Vec2{}, getContentSize()}, opacity, color);
}

} // namespace stage
