#pragma once
// The menu-item factory of the game's picture buttons: the pressed look is the same picture a
// little smaller and shifted, so every button presses in the same way.

#include "stage/MenuItemSprite.h"

#include <string>

namespace stage {
class Sprite;
}

/// Builds the game's picture menu items.
class UIUtil {
public:
    /// The process-wide factory.
    static UIUtil* sharedUIUtil();

    /// An item of the pictures at normalFile and selectedFile (the pressed look applied to the
    /// selected one) calling callback; null when a picture cannot be loaded (the texture cache names
    /// it in the log).
    stage::MenuItemSprite* createMenuItemSprite(const std::string& normalFile,
                                                const std::string& selectedFile,
                                                stage::MenuCallback callback);
    /// An item of the two sprites (the pressed look applied to selected) calling callback; null
    /// when either sprite is null.
    stage::MenuItemSprite* createMenuItemSpriteBySprite(stage::Sprite* normal, stage::Sprite* selected,
                                                        stage::MenuCallback callback);

    /// Scale of the selected picture.
    static constexpr float kSelectedScale = 0.92f;
    /// Shift of the selected picture, as a fraction of its size.
    static constexpr float kSelectedShift = 0.05f;

private:
    UIUtil() = default;
};
