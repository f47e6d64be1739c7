#pragma once
// A progress bar: the part of its picture that the percent covers, growing from the left or from
// the right. Its size is the picture's.

#include "stage/ui/Widget.h"
#include "stage/ui/WidgetPicture.h"

#include <string>

namespace stage {

/// Which edge a loading bar grows from.
enum class LoadingBarDirection { LeftToRight, RightToLeft };

/// A loading bar of a layout.
class LoadingBar : public Widget {
public:
    /// An empty bar at 100 percent, growing from the left, with no picture.
    static LoadingBar* create();

    /// Shows the PNG at path (empty: nothing) and takes its size; false when it cannot be loaded.
    [[nodiscard]] bool loadPicture(const std::string& path);
    const std::string& getPicture() const { return picture_.getPath(); }
    /// Sets how much is shown, clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void setDirection(LoadingBarDirection direction) { direction_ = direction; }
    LoadingBarDirection getDirection() const { return direction_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
              const Color3B& color) override;

private:
    WidgetPicture picture_;
    int percent_ = 100;
    LoadingBarDirection direction_ = LoadingBarDirection::LeftToRight;
};

} // namespace stage
