#pragma once
// A horizontal slider: a track picture, the part left of the thumb drawn with a progress picture,
// and a thumb (with pictures for pressed and disabled). The finger going down on the track or
// dragging sets the percent from its x position; the percent callback hears each change.

#include "stage/ui/Widget.h"
#include "stage/ui/WidgetPicture.h"

#include <functional>
#include <string>

namespace stage {

class Slider;

/// Called when the finger changed the percent.
using SliderCallback = std::function<void(Slider* sender, int percent)>;

/// A slider of a layout.
class Slider : public Widget {
public:
    /// A touchable slider at 0 percent with no pictures.
    static Slider* create();
    bool init() override;

    /// Loads the pictures (empty paths: none); the size follows the track. False when a named
    /// picture cannot be loaded.
    [[nodiscard]] bool loadPictures(const std::string& track, const std::string& progress,
                                    const std::string& thumb, const std::string& thumbPressed,
                                    const std::string& thumbDisabled);
    /// Sets the percent (clamped to 0..100) without telling the percent callback.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    /// Replaces the percent callback (an empty function clears it).
    void setPercentCallback(SliderCallback callback);

    void draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
              const Color3B& color) override;

protected:
    void onTouchDown(const Vec2& localPoint) override;
    void onTouchDrag(const Vec2& localPoint) override;

private:
    void followFinger(const Vec2& localPoint);

    WidgetPicture track_;
    WidgetPicture progress_;
    WidgetPicture thumb_;
    WidgetPicture thumbPressed_;
    WidgetPicture thumbDisabled_;
    int percent_ = 0;
    SliderCallback percentCallback_;
};

} // namespace stage
