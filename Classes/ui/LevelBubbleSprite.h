#pragma once
// One level button of the map: the level's number, its best score and its stars on an unlocked
// plate, or a locked plate with empty stars. The button sits in a drag-tolerant menu so that
// scrolling the list over it does not press it.

#include "stage/MenuItem.h"
#include "stage/Node.h"

/// A menu item's tag is the level plus this.
constexpr int kLevelButtonTagBase = 6000;

/// One level button of the map.
class LevelBubbleSprite : public stage::Node {
public:
    /// The touch priority of the button's menu.
    static constexpr int kMenuPriority = 20;
    /// The plate pictures.
    static constexpr const char* kLockedPicture = "UI/UI/level/level_lock.png";
    static constexpr const char* kUnlockedPicture = "UI/UI/level/level_unlock.png";
    /// The earned and empty stars.
    static constexpr const char* kStarPicture = "UI/UI/level/level_star1.png";
    static constexpr const char* kEmptyStarPicture = "UI/UI/level/level_star2.png";
    /// The digit fonts of the number and the score (cells 44 x 62 from '0').
    static constexpr const char* kNumberFont = "UI/UI/font/font_ADplay.png";
    static constexpr const char* kScoreFont = "UI/UI/font/font_score.png";
    /// The font of a locked row's "Level N".
    static constexpr const char* kLockedNumberFont = "fonts/DejaVuSans-Bold.ttf";

    /// The button of level, calling onPlay with the menu item (tag level + 6000) when an unlocked
    /// level is pressed; null when its pictures cannot be loaded.
    static LevelBubbleSprite* create(int level, stage::MenuCallback onPlay);
    using Node::init;
    /// Lays the button out (see create()).
    bool init(int level, stage::MenuCallback onPlay);

    /// The button's menu item.
    stage::MenuItem* getItem() const { return item_; }

private:
    stage::MenuItem* item_ = nullptr; // a grandchild: the tree keeps it
};
