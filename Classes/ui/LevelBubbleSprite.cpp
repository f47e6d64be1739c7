#include "ui/LevelBubbleSprite.h"

#include "data/LevelData.h"
#include "data/UiConfig.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Label.h"
#include "stage/LabelAtlas.h"
#include "stage/Sprite.h"
#include "ui/MenuEx.h"
#include "ui/UIUtil.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kGlyphWidth = 44;
constexpr int kGlyphHeight = 62;
constexpr float kStarStep = 74.0f;
constexpr float kScoreScale = 0.8f;
constexpr float kLockedNumberSize = 36.0f;
constexpr stage::Color3B kLockedNumberColour{226, 232, 242};

// The three stars at (0.7w + 74k, y): earned ones raised a little.
void addStars(stage::Node* onto, stage::Size size, int earned) {
    // Stars with an index below earned are lit, so 0 lights none and 3 or more lights them all. On
    // a plate 500 wide they stand at x = 350, 424 and 498.
    for (int k = 0; k < 3; ++k) {
        bool lit = k < earned;
        stage::Sprite* star = stage::Sprite::create(lit ? LevelBubbleSprite::kStarPicture
                                                        : LevelBubbleSprite::kEmptyStarPicture);
        if (!star) {
            continue; // the texture cache has named the file
        }
        star->setPosition(0.7f * size.width + kStarStep * static_cast<float>(k),
                          (lit ? 0.54f : 0.5f) * size.height);
        onto->addChild(star);
    }
}

void addNumber(stage::Node* onto, const char* font, int value, stage::Vec2 at, float scale) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    stage::LabelAtlas* label = stage::LabelAtlas::create(text, font, kGlyphWidth, kGlyphHeight, '0');
    if (!label) {
        return; // the label has named the file
    }
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(at);
    label->setScale(scale);
    onto->addChild(label);
}

// Number, best score and stars of an unlocked level on one of its images.
void decorate(stage::Node* image, int level, int score, int stars) {
    const stage::Size size = image->getContentSize();
    addStars(image, size, stars);
    addNumber(image, LevelBubbleSprite::kNumberFont, level, {0.14f * size.width, 0.5f * size.height}, 1.0f);
    addNumber(image, LevelBubbleSprite::kScoreFont, score, {0.45f * size.width, 0.4f * size.height},
              kScoreScale);
}

// A locked row says which level it holds, in the slot an unlocked row keeps for its best score: the
// player sees how far the map goes before getting there.
void addLockedNumber(stage::Node* onto, stage::Size size, int level) {
    stage::Label* label = stage::Label::create("Level " + std::to_string(level),
                                               LevelBubbleSprite::kLockedNumberFont, kLockedNumberSize);
    if (!label) {
        return; // the label has named the font
    }
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(0.45f * size.width, 0.4f * size.height);
    label->setColor(kLockedNumberColour);
    onto->addChild(label);
}

} // namespace

LevelBubbleSprite* LevelBubbleSprite::create(int level, stage::MenuCallback onPlay) {
    return stage::createAutoreleased<LevelBubbleSprite>(level, std::move(onPlay));
}

bool LevelBubbleSprite::init(int level, stage::MenuCallback onPlay) {
    if (!Node::init()) {
        return false;
    }
    UserData& profile = *UserData::sharedUserData();
    // A level whose file cannot be played (reported when read) is shown locked: it cannot be opened.
    const bool locked = level > profile.GetUnlockLevel() || !LevelData::getInstance()->isLevelPlayable(level);
    stage::MenuItemSprite* item = nullptr;
    if (locked) {
        item =
            UIUtil::sharedUIUtil()->createMenuItemSprite(kLockedPicture, kLockedPicture, std::move(onPlay));
    } else {
        item = UIUtil::sharedUIUtil()->createMenuItemSpriteBySprite(stage::Sprite::create(kUnlockedPicture),
                                                                    stage::Sprite::create(kUnlockedPicture),
                                                                    std::move(onPlay));
    }
    if (!item) {
        return false;
    }
    item_ = item;
    item->setAnchorPoint({0.5f, 0.5f});
    item->setPosition(stage::Director::getInstance().getVisibleSize().width * 0.5f, 0.0f);
    item->setTag(level + kLevelButtonTagBase);
    item->setScale(1.0f);
    MenuEx* menu = MenuEx::create();
    menu->addChild(item);
    menu->setTouchPriority(kMenuPriority);
    menu->setPosition(0.0f, 0.0f);
    menu->setAnchorPoint({0.5f, 0.5f});
    addChild(menu);

    const stage::Size size = item->getContentSize();
    if (locked) {
        item->setEnabled(false);
        addLockedNumber(item, size, level);
        // The locked last level is drawn without stars.
        if (level != UiConfig::getInstance()->getLevelCount()) {
            addStars(item, size, 0);
        }
        return true;
    }
    const int score = profile.GetLevelScore(level);
    const int stars = profile.GetLevelStarNum(level);
    decorate(item->getNormalImage(), level, score, stars);
    decorate(item->getSelectedImage(), level, score, stars);
    return true;
}
