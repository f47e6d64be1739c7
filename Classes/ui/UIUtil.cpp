#include "ui/UIUtil.h"

#include "stage/Sprite.h"

UIUtil* UIUtil::sharedUIUtil() {
    static UIUtil instance; // stateless: nothing to delete in order at exit
    return &instance;
}

stage::MenuItemSprite* UIUtil::createMenuItemSprite(const std::string& normalFile,
                                                    const std::string& selectedFile,
                                                    stage::MenuCallback callback) {
    stage::Sprite* normal = stage::Sprite::create(normalFile);
    stage::Sprite* selected = stage::Sprite::create(selectedFile);
    // A picture that cannot be loaded was named in the log by the texture cache.
    if (!normal || !selected) {
        return nullptr;
    }
    return createMenuItemSpriteBySprite(normal, selected, std::move(callback));
}

stage::MenuItemSprite* UIUtil::createMenuItemSpriteBySprite(stage::Sprite* normal, stage::Sprite* selected,
                                                            stage::MenuCallback callback) {
    if (!normal || !selected) {
        return nullptr;
    }
    stage::MenuItemSprite* item = stage::MenuItemSprite::create(normal, selected, std::move(callback));
    if (item) {
        // After create: the item puts its images at its corner, and the pressed look moves this one.
        const stage::Size size = selected->getContentSize();
        // A selected picture of 100 x 50 is drawn at 92 x 46 and moved by (5, 2.5); the shift is
        // taken from the unscaled size.
        selected->setScale(kSelectedScale);
        selected->setPosition(kSelectedShift * size.width, kSelectedShift * size.height);
    }
    return item;
}
