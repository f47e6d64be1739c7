/*
 * Keeps up to three image children and shows one of them according to the item's enabled and
 * selected state. The image setters go through replaceImage, which swaps the child in the tree;
 * the state setters update the base class first. Both paths end in showImageForState, which works
 * out visibility afresh from the current state.
 */
#include "stage/MenuItemSprite.h"

#include <cassert>

namespace stage {

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, MenuCallback callback) {
    return create(normalImage, selectedImage, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       MenuCallback callback) {
    return createAutoreleased<MenuItemSprite>(normalImage, selectedImage, disabledImage, std::move(callback));
}

bool MenuItemSprite::init(Node* normalImage, Node* selectedImage, Node* disabledImage,
                          MenuCallback callback) {
    if (!normalImage || !MenuItem::init(std::move(callback))) {
        return false;
    }
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (slot == image) {
        return;
    }
    // If one node filled two slots, clearing one would take it out of the tree while the other
    // still pointed at it.
    bool inAnotherSlot =
        image && (image == normalImage_ || image == selectedImage_ || image == disabledImage_);
    assert(!inAnotherSlot && "one node cannot be two images of an item");
    if (inAnotherSlot) {
        return;
    }
    if (slot) {
        removeChild(slot);
    }
    // Overwritten before showImageForState() runs, since removeChild may have released the last
    // reference to the old node.
    slot = image;
    if (image) {
        image->setAnchorPoint({0.0f, 0.0f});
        addChild(image);
    }
    showImageForState();
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (!image) {
        return; // the item always has something to show and a size to be touched by
    }
    replaceImage(normalImage_, image);
    // The size is copied once: an image that changes size later alters the touch box only when it
    // is set here again.
    setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabledImage_, image);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showImageForState();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showImageForState();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImageForState();
}

void MenuItemSprite::showImageForState() {
    Node* shown = normalImage_;
    // Disabled wins over selected: an item that is both, but has no disabled image, shows the
    // normal one.
    if (!isEnabled() && disabledImage_) {
        shown = disabledImage_;
    } else if (isEnabled() && isSelected() && selectedImage_) {
        shown = selectedImage_;
    }
    for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
        if (image) {
            image->setVisible(image == shown);
        }
    }
}

} // namespace stage
