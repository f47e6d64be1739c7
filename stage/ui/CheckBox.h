#pragma once
// A check box: a box picture with a check mark drawn over it while selected (each with an
// optional picture for the disabled state). A click flips the selection: the touch callback hears
// the Ended event first, then the selection callback hears the new state.

#include "stage/ui/Widget.h"
#include "stage/ui/WidgetPicture.h"

#include <functional>
#include <string>

namespace stage {

class CheckBox;

/// Called when a click changed the selection.
using CheckBoxCallback = std::function<void(CheckBox* sender, bool selected)>;

/// A check box of a layout.
class CheckBox : public Widget {
public:
    /// A touchable, unselected check box with no pictures.
    static CheckBox* create();
    bool init() override;

    /// Loads the pictures (empty paths: none); the size follows the box. False when a named
    /// picture cannot be loaded.
    [[nodiscard]] bool loadPictures(const std::string& box, const std::string& boxDisabled,
                                    const std::string& check, const std::string& checkDisabled);
    /// Sets the selection without telling the selection callback.
    void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }
    /// Replaces the selection callback (an empty function clears it).
    void setSelectionCallback(CheckBoxCallback callback);

    void draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
              const Color3B& color) override;

protected:
    void onClicked() override;

private:
    WidgetPicture box_;
    WidgetPicture boxDisabled_;
    WidgetPicture check_;
    WidgetPicture checkDisabled_;
    bool selected_ = false;
    CheckBoxCallback selectionCallback_;
};

} // namespace stage
