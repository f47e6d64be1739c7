#pragma once
// A menu item that shows pictures: the normal image, the selected image while the finger is on
// it and the disabled image while it is disabled (each falls back to the normal image when not
// given). Images are any nodes, usually sprites; the item keeps them as children with anchor
// (0, 0), so each starts out covering the item's box, and the item takes the normal image's size.

#include "stage/MenuItem.h"

namespace stage {

/// A menu item of pictures.
class MenuItemSprite : public MenuItem {
public:
    /// An item of the two images (selectedImage may be null); null when normalImage is null.
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, MenuCallback callback);
    /// An item of three images (selectedImage and disabledImage may be null); null when normalImage is null.
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                  MenuCallback callback);
    using MenuItem::init;
    /// Sets the item up; false when normalImage is null.
    bool init(Node* normalImage, Node* selectedImage, Node* disabledImage, MenuCallback callback);

    /// Replaces the normal image (null is ignored); the item takes its content size.
    void setNormalImage(Node* image);
    Node* getNormalImage() const { return normalImage_; }
    /// Replaces the selected image; null shows the normal image while selected.
    void setSelectedImage(Node* image);
    Node* getSelectedImage() const { return selectedImage_; }
    /// Replaces the disabled image; null shows the normal image while disabled.
    void setDisabledImage(Node* image);
    Node* getDisabledImage() const { return disabledImage_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Node*& slot, Node* image);
    void showImageForState();

    Node* normalImage_ = nullptr; // the three are children, kept alive by the tree
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;
};

} // namespace stage
