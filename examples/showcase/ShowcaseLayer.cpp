#include "ShowcaseLayer.h"

#include "stage/AudioEngine.h"
#include "stage/CallFunc.h"
#include "stage/ColorLayer.h"
#include "stage/Director.h"
#include "stage/EaseActions.h"
#include "stage/FadeActions.h"
#include "stage/InstantActions.h"
#include "stage/MoveActions.h"
#include "stage/NotificationCenter.h"
#include "stage/Repeat.h"
#include "stage/RotateActions.h"
#include "stage/ScaleActions.h"
#include "stage/Sequence.h"
#include "stage/Spawn.h"
#include "stage/Sprite.h"

#include <cstdio>
#include <cstdlib>

namespace showcase {

const char* const kLapNotification = "showcase_lap";

namespace {

const char* const kChime = "sound/chime.wav";
const char* const kPop = "sound/pop.wav";

constexpr stage::Color3B kBubbleColours[] = {
    {235, 72, 72}, {250, 190, 60}, {90, 200, 90}, {70, 150, 240}, {190, 100, 230},
};
constexpr int kBubbles = sizeof(kBubbleColours) / sizeof(kBubbleColours[0]);

// Uniform in [0, 1): the game's random numbers, seeded by --seed.
float uniform() {
    return static_cast<float>(lrand48()) / 2147483648.0f;
}

} // namespace

ShowcaseLayer* ShowcaseLayer::create() {
    return stage::createAutoreleased<ShowcaseLayer>();
}

bool ShowcaseLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    const stage::Size window = stage::Director::getInstance().getWinSize();
    addChild(stage::ColorLayer::create({22, 26, 52, 255}), -10);

    stage::Label* title = stage::Label::create("stage showcase", stage::Label::defaultFontFile(), 64);
    stage::Label* hint =
        stage::Label::create("tap anywhere for a spark\nEscape quits", stage::Label::defaultFontFile(), 30);
    if (!title || !hint) {
        return false;
    }
    title->setColor({255, 220, 120});
    title->setPosition(window.width / 2, window.height - 110);
    addChild(title);
    hint->setAlignment(stage::TextAlignment::Center);
    hint->setOpacity(200);
    hint->setPosition(window.width / 2, 110);
    addChild(hint);

    counter_ = stage::LabelAtlas::create("0:0", "digits.png", 40, 56, '0');
    if (!counter_) {
        return false;
    }
    counter_->setAnchorPoint({0.5f, 0.5f});
    counter_->setPosition(window.width / 2, window.height - 200);
    addChild(counter_);

    for (int i = 0; i < kBubbles; ++i) {
        if (!addBubble(i)) {
            return false;
        }
    }
    // Sparks of their own now and then, so that a run without fingers shows them too.
    schedule(
        [this](float) {
            addSpark({uniform() * getContentSize().width, 250 + uniform() * 700}, false);
        },
        "spark", 0.4f);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    stage::AudioEngine::getInstance().preloadEffect(kPop);
    stage::AudioEngine::getInstance().preloadEffect(kChime);
    return true;
}

bool ShowcaseLayer::addBubble(int index) {
    stage::Sprite* bubble = stage::Sprite::create("bubble.png");
    if (!bubble) {
        return false;
    }
    const stage::Size window = getContentSize();
    const float margin = 80;
    const float y = window.height - 330 - static_cast<float>(index) * 160;
    const float duration = 1.4f + 0.3f * static_cast<float>(index);
    bubble->setColor(kBubbleColours[index]);
    bubble->setPosition(margin, y);
    addChild(bubble);

    auto* there = stage::EaseSineInOut::create(stage::MoveTo::create(duration, {window.width - margin, y}));
    auto* back = stage::EaseSineInOut::create(stage::MoveTo::create(duration, {margin, y}));
    auto* pulse =
        stage::Sequence::create(stage::ScaleTo::create(0.15f, 1.3f), stage::ScaleTo::create(0.25f, 1.0f));
    auto* lap = stage::CallFunc::create(
        [] { stage::NotificationCenter::getInstance().postNotification(kLapNotification); });
    bubble->runAction(stage::RepeatForever::create(stage::Sequence::create({there, pulse, back, lap})));
    if (index % 2 == 1) {
        bubble->runAction(stage::RepeatForever::create(stage::RotateBy::create(2.0f, 360)));
    }
    if (index == kBubbles - 1) {
        bubble->runAction(stage::RepeatForever::create(
            stage::Sequence::create(stage::FadeTo::create(1.0f, 90), stage::FadeTo::create(1.0f, 255))));
    }
    return true;
}

void ShowcaseLayer::addSpark(const stage::Vec2& at, bool withSound) {
    stage::Sprite* spark = stage::Sprite::create("spark.png");
    if (!spark) {
        return;
    }
    spark->setPosition(at);
    spark->setColor(kBubbleColours[lrand48() % kBubbles]);
    spark->setScale(0.0f);
    addChild(spark, 5);
    spark->runAction(stage::Sequence::create(
        {stage::EaseSineOut::create(stage::ScaleTo::create(0.2f, 1.5f)),
         stage::Spawn::create(stage::MoveBy::create(1.0f, {0, 160}), stage::FadeOut::create(1.0f)),
         stage::RemoveSelf::create()}));
    if (withSound) {
        stage::AudioEngine::getInstance().playEffect(kPop);
    }
    ++sparks_;
    refreshCounter();
}

void ShowcaseLayer::refreshCounter() {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%d", laps_, sparks_);
    counter_->setString(text);
}

void ShowcaseLayer::onEnter() {
    Layer::onEnter();
    stage::NotificationCenter::getInstance().addObserver(this, kLapNotification, [this](stage::Ref*) {
        ++laps_;
        refreshCounter();
        stage::AudioEngine::getInstance().playEffect(kChime);
    });
}

void ShowcaseLayer::onExit() {
    stage::NotificationCenter::getInstance().removeAllObservers(this);
    Layer::onExit();
}

bool ShowcaseLayer::onTouchBegan(stage::Touch* touch) {
    addSpark(convertToNodeSpace(touch->getLocation()), true);
    return true;
}

void ShowcaseLayer::keyBackClicked() {
    stage::Director::getInstance().end();
}

} // namespace showcase
