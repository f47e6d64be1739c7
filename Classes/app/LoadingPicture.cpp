/*
 * Assembles the loading picture as a single node tree, so a caller can place, add and remove it as
 * one node. The background is required, while a caption or spinner that cannot be created is
 * simply left out.
 */
#include "app/LoadingPicture.h"

#include "stage/Repeat.h"
#include "stage/RotateActions.h"
#include "stage/Sequence.h"
#include "stage/Sprite.h"

namespace {
constexpr const char* kBackground = "UI/UI/bg/bg_main.jpg";
constexpr const char* kCaption = "UI/UI/level/loading.png";
constexpr const char* kSpinner = "UI/UI/level/load_imge.png";
constexpr float kSpinnerAbove = 70.0f;
constexpr float kQuarterTurnSeconds = 0.5f;
} // namespace

stage::Sprite* createLoadingPicture(stage::Size area, float windowHeight, stage::Node* extra) {
    stage::Sprite* picture = stage::Sprite::create(kBackground);
    if (!picture) {
        return nullptr;
    }
    const stage::Size size = picture->getContentSize();
    if (size.width > 0 && size.height > 0) {
        picture->setScaleX(area.width / size.width);
        picture->setScaleY(area.height / size.height);
    }
    // Children use the picture's unscaled coordinates and are stretched along with it. With a
    // picture 720 wide and a windowHeight of 1280, the caption sits at (360, 320) and the spinner
    // at (360, 390).
    const float x = size.width / 2;
    const float y = windowHeight / 4;
    if (stage::Sprite* caption = stage::Sprite::create(kCaption)) {
        caption->setPosition(x, y);
        picture->addChild(caption);
    }
    if (extra) {
        picture->addChild(extra);
    }
    if (stage::Sprite* spinner = stage::Sprite::create(kSpinner)) {
        spinner->setPosition(x, y + kSpinnerAbove);
        // The four targets are absolute angles, so a full turn takes 4 x 0.5 = 2 seconds and ends
        // at 360, the same heading as 0, from where the next round starts.
        spinner->runAction(stage::RepeatForever::create(stage::Sequence::create({
            stage::RotateTo::create(kQuarterTurnSeconds, 90),
            stage::RotateTo::create(kQuarterTurnSeconds, 180),
            stage::RotateTo::create(kQuarterTurnSeconds, 270),
            stage::RotateTo::create(kQuarterTurnSeconds, 360),
        })));
        picture->addChild(spinner);
    }
    return picture;
}
