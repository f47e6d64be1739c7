/*
 * Draws a box with an optional mark over it and flips the selection on a click. loadPictures()
 * fills the four pictures and sets the content size, which draw() later uses as the area of the
 * box. onClicked() changes the flag before it calls the callback, and draw() reads that flag to
 * decide on the mark.
 */
#include "stage/ui/CheckBox.h"

#include "stage/RefPtr.h"

namespace stage {

CheckBox* CheckBox::create() {
    return createAutoreleased<CheckBox>();
}

bool CheckBox::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

bool CheckBox::loadPictures(const std::string& box, const std::string& boxDisabled, const std::string& check,
                            const std::string& checkDisabled) {
    bool loaded = box_.load(box);
    // load() stands left of &&, so one failed picture does not keep the later ones from loading.
    loaded = boxDisabled_.load(boxDisabled) && loaded;
    loaded = check_.load(check) && loaded;
    loaded = checkDisabled_.load(checkDisabled) && loaded;
    // Without a box picture the check mark sets the size; with neither, the old size stays.
    if (box_.isLoaded()) {
        setContentSize(box_.getSize());
    } else if (check_.isLoaded()) {
        setContentSize(check_.getSize());
    }
    return loaded;
}

void CheckBox::setSelectionCallback(CheckBoxCallback callback) {
    selectionCallback_ = std::move(callback);
}

void CheckBox::onClicked() {
    selected_ = !selected_;
    if (selectionCallback_) {
        // Keeps the check box alive should the callback drop the last other reference to it.
        RefPtr<CheckBox> keep(this);
        CheckBoxCallback callback = selectionCallback_; // the callback may replace itself
        callback(this, selected_);
    }
}

void CheckBox::draw(Renderer& renderer, const AffineTransform& nodeToWindow, float opacity,
                    const Color3B& color) {
    Rect area{Vec2{}, getContentSize()};
    bool disabled = !isEnabled();
    (disabled && boxDisabled_.isLoaded() ? boxDisabled_ : box_)
        .draw(renderer, nodeToWindow, area, opacity, color);
    if (selected_) {
        const WidgetPicture& mark = disabled && checkDisabled_.isLoaded() ? checkDisabled_ : check_;
        // The mark keeps its own size, centred on the box.
        Size size = mark.getSize();
        // A 20 x 10 mark on a 40 x 40 box lands at (10, 15); a larger mark gets negative offsets
        // and sticks out evenly.
        Rect markArea{(area.size.width - size.width) * 0.5f, (area.size.height - size.height) * 0.5f,
                      size.width, size.height};
        mark.draw(renderer, nodeToWindow, markArea, opacity, color);
    }
}

} // namespace stage
