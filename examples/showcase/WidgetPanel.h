#pragma once
// The showcase's layout: a panel of widgets read from a layout file, which grows in with one of
// the file's actions. Its button plays another action (a star hops across the panel) whose
// completion counts the hops in a label; its check box switches the automatic sparks on and off;
// its slider sets the blob's speed.

#include "stage/ui/TouchGroup.h"

#include <functional>

namespace stage {
class TextLabel;
}

namespace showcase {

/// The layout file the panel is read from.
extern const char* const kLayoutFile;

/// The touch group holding the layout.
class WidgetPanel : public stage::TouchGroup {
public:
    /// The panel; null when its layout file cannot be loaded or lacks a widget the panel uses.
    static WidgetPanel* create();
    /// Loads the layout and wires its widgets; false as create() says.
    bool init() override;

    /// Tells callback whether sparks are wanted, now and on every click of the check box.
    void setSparksCallback(std::function<void(bool wanted)> callback);
    /// Tells callback the speed the slider asks for (1 in the middle, 2 at the right end), now and
    /// on every change.
    void setSpeedCallback(std::function<void(float scale)> callback);
    /// Hops completed since the start.
    int getHops() const { return hops_; }

private:
    void hop();
    void showSpeed(int percent);

    stage::TextLabel* status_ = nullptr;     // in the layout
    stage::TextLabel* speedLabel_ = nullptr; // in the layout
    std::function<void(bool)> sparksCallback_;
    std::function<void(float)> speedCallback_;
    bool sparks_ = true;
    int percent_ = 50;
    int hops_ = 0;
};

} // namespace showcase
