/*
 * Draws a horizontal progress bar by cutting its picture and its own rectangle at the same
 * fraction, so the visible part is uncovered rather than squeezed.
 */
#include "stage/ui/LoadingBar.h"

#include <algorithm>

namespace stage {

LoadingBar* LoadingBar::create() {
    return createAutoreleased<LoadingBar>();
}

bool LoadingBar::loadPicture(const std::string& path) {
    bool loaded = picture_.load(path);
    // Without a loaded picture the earlier size stays, such as the one the layout reader set.
    if (picture_.isLoaded()) {
        setContentSize(picture_.getSize());
    }
    return loaded;
}

void LoadingBar::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
                      const Color3B& color) {
    const Size& size = getContentSize();
    Size pictureSize = picture_.getSize();
    float fraction = static_cast<float>(percent_) / 100.0f;
    float shownPicture = pictureSize.width * fraction;
    float shownWidget = size.width * fraction;
    if (direction_ == LoadingBarDirection::LeftToRight) {
        picture_.drawPart(renderer, nodeToWindow, {0, 0, shownPicture, pictureSize.height},
                          {0, 0, shownWidget, size.height}, opacity, color);
    } else {
        picture_.drawPart(renderer, nodeToWindow,
                          {pictureSize.width - shownPicture, 0, shownPicture, pictureSize.height},
                          {size.width - shownWidget, 0, shownWidget, size.height}, opacity, color);
    }
}

} // namespace stage
