#include "app/LoadingPicture.h"

#include "stage/Node.h"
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
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    if (size.width > 0 && size.height > 0) {
        scaleX = area.width / size.width;
        scaleY = area.height / size.height;
        picture->setScaleX(scaleX);
        picture->setScaleY(scaleY);
    }
    // Only the background may take the screen's shape: the caption and the spinner hang from a
    // holder that undoes the stretch, else a tablet shows a wide "Loading" and a tall phone a
    // narrow one, and the turning spinner wobbles into an oval. They keep their places on the
    // stretched picture.
    stage::Node* holder = stage::Node::create();
    holder->setScaleX(1.0f / scaleX);
    holder->setScaleY(1.0f / scaleY);
    picture->addChild(holder);
    const auto place = [&](stage::Node* node, float x, float y) {
        node->setPosition(x * scaleX, y * scaleY);
        holder->addChild(node);
    };
    const float x = size.width / 2;
    const float y = windowHeight / 4;
    if (stage::Sprite* caption = stage::Sprite::create(kCaption)) {
        place(caption, x, y);
    }
    if (extra) {
        holder->addChild(extra);
    }
    if (stage::Sprite* spinner = stage::Sprite::create(kSpinner)) {
        spinner->runAction(stage::RepeatForever::create(stage::Sequence::create({
            stage::RotateTo::create(kQuarterTurnSeconds, 90),
            stage::RotateTo::create(kQuarterTurnSeconds, 180),
            stage::RotateTo::create(kQuarterTurnSeconds, 270),
            stage::RotateTo::create(kQuarterTurnSeconds, 360),
        })));
        place(spinner, x, y + kSpinnerAbove);
    }
    return picture;
}
