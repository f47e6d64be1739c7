/*
 * Keeps a whole percent from 0 to 100 and converts it both ways: followFinger turns a finger's x
 * position into a percent, and draw turns the percent back into the progress width and the thumb
 * position. Touches arrive through the hooks that Widget calls before it sends its own touch
 * event, so the percent is already up to date when the touch callback runs.
 */
#include "stage/ui/Slider.h"

#include "stage/RefPtr.h"

#include <algorithm>
#include <cmath>

namespace stage {

Slider* Slider::create() {
    return createAutoreleased<Slider>();
}

bool Slider::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

bool Slider::loadPictures(const std::string& track, const std::string& progress, const std::string& thumb,
                          const std::string& thumbPressed, const std::string& thumbDisabled) {
    bool loaded = track_.load(track);
    // The load stands left of && so that it runs even after an earlier picture failed; swapped,
    // one failure would skip the rest.
    loaded = progress_.load(progress) && loaded;
    loaded = thumb_.load(thumb) && loaded;
    loaded = thumbPressed_.load(thumbPressed) && loaded;
    loaded = thumbDisabled_.load(thumbDisabled) && loaded;
    if (track_.isLoaded()) {
        setContentSize(track_.getSize());
    }
    return loaded;
}

void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
}

void Slider::setPercentCallback(SliderCallback callback) {
    percentCallback_ = std::move(callback);
}

void Slider::onTouchDown(const Vec2& localPoint) {
    followFinger(localPoint);
}

void Slider::onTouchDrag(const Vec2& localPoint) {
    followFinger(localPoint);
}

void Slider::followFinger(const Vec2& localPoint) {
    float width = getContentSize().width;
    // Guards the division below; a slider without width keeps its percent.
    if (width <= 0.0f) {
        return;
    }
    // With a width of 200, x = 50 gives 25, while x = -10 gives -5, clamped to 0. Dragging past
    // either end therefore holds the end value.
    int percent = std::clamp(static_cast<int>(std::lround(localPoint.x / width * 100.0f)), 0, 100);
    // Small drags that round to the same percent do not reach the callback.
    if (percent == percent_) {
        return;
    }
    percent_ = percent;
    if (percentCallback_) {
        // The callback may release the last other reference to this slider, so one is held until
        // the call returns. The percent is stored beforehand, so getPercent agrees with the
        // argument.
        RefPtr<Slider> keep(this);
        SliderCallback callback = percentCallback_; // the callback may replace itself
        callback(this, percent_);
    }
}

void Slider::draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
                  const Color3B& color) {
    const Size& size = getContentSize();
    float fraction = static_cast<float>(percent_) / 100.0f;
    track_.draw(renderer, nodeToWindow, {Vec2{}, size}, opacity, color);
    Size progressSize = progress_.getSize();
    progress_.drawPart(renderer, nodeToWindow, {0, 0, progressSize.width * fraction, progressSize.height},
                       {0, 0, size.width * fraction, size.height}, opacity, color);
    const WidgetPicture* thumb = &thumb_;
    // A missing disabled or pressed picture falls back to the normal thumb.
    if (!isEnabled() && thumbDisabled_.isLoaded()) {
        thumb = &thumbDisabled_;
    } else if (isEnabled() && isHighlighted() && thumbPressed_.isLoaded()) {
        thumb = &thumbPressed_;
    }
    Size thumbSize = thumb->getSize();
    thumb->draw(renderer, nodeToWindow,
                {size.width * fraction - thumbSize.width * 0.5f, (size.height - thumbSize.height) * 0.5f,
                 thumbSize.width, thumbSize.height},
                opacity, color);
}

} // namespace stage
