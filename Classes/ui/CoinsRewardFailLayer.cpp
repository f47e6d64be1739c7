#include "ui/CoinsRewardFailLayer.h"

#include "bridge/OpJni.h"
#include "data/GlobalData.h"
#include "level/GameBubbleshooterLayer.h"
#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/Sprite.h"
#include "ui/OfferTargets.h"

namespace {

constexpr float kLifetime = 2.5f;
constexpr const char* kBottom = "UI/coins_reward/coins_reward_bottom.png";
constexpr const char* kFont = "fonts/DejaVuSans-Bold.ttf";
constexpr float kFontSize = 20.0f;
constexpr const char* kMessage = "No reward this time";

} // namespace

CoinsRewardFailLayer* CoinsRewardFailLayer::create() {
    return stage::createAutoreleased<CoinsRewardFailLayer>();
}

bool CoinsRewardFailLayer::init() {
    return initOverlay(kLifetime);
}

void CoinsRewardFailLayer::onSettle() {
    OpJni::_coinsReward = 0;
    // The video failed: a resurrection it was asked for will not come, and the next video's
    // reward must be coins again.
    GlobalData::sharedGlobalData()->setfreeFuhuo(false);
    // The offer comes back only to a level whose shots are gone: a coins video that failed while
    // the player still has shots (bought from the skill purchase) must not end the level.
    GameBubbleshooterLayer* controller = runningLevelController();
    if (controller && controller->getBallNumber() < 1) {
        controller->setAddBubblePannelVisible(true);
    }
    stage::Sprite* bottom = stage::Sprite::create(kBottom);
    if (!bottom) {
        STAGE_LOG_WARN("ui", "%s: cannot be loaded; the message shows without its panel", kBottom);
        bottom = stage::Sprite::create();
    }
    if (stage::Label* message = stage::Label::create(kMessage, kFont, kFontSize)) {
        const stage::Size size = bottom->getContentSize();
        message->setPosition(size.width / 2, size.height / 2);
        bottom->addChild(message);
    }
    showPanel(bottom);
}
