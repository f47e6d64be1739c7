/*
 * Builds the showcase screen: bouncing bubbles, rising sparks, a blob with its widget panel, and a
 * "laps:sparks" counter. Sparks come from touches and from a timer that the panel can switch off;
 * both go through addSpark(), which counts them. Laps travel by notification: each bubble's action
 * sequence posts one at the end of a round trip, and the observer added in onEnter() counts it and
 * plays the chime. Both counts are shown by refreshCounter(), which needs the counter label that
 * init() makes before the bubbles and the timer.
 */
#include "ShowcaseLayer.h"

#include "BlobShow.h"
#include "DemoFinger.h"
#include "WidgetPanel.h"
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
#include "stage/ui/Panel.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace showcase {

// The name ties the bubbles' lap action to the observer in onEnter(); both must use this same
// constant.
const char* const kLapNotification = "showcase_lap";

namespace {

const char* const kChime = "sound/chime.wav";
const char* const kPop = "sound/pop.wav";

// The number of colours is also the number of bubbles: kBubbles is derived from it, and a further
// colour adds a further row in addBubble().
constexpr stage::Color3B kBubbleColours[] = {
    {235, 72, 72}, {250, 190, 60}, {90, 200, 90}, {70, 150, 240}, {190, 100, 230},
};
constexpr int kBubbles = sizeof(kBubbleColours) / sizeof(kBubbleColours[0]);
constexpr float kBubbleScale = 0.8f;
// The layout and the blob are placed for a 720 units wide column, centred in wider windows.
constexpr float kColumnWidth = 720;

// What the pretend finger does while nobody touches: hop the star, switch the sparks off, drag
// the slider to a faster blob, switch the sparks back on.
std::vector<DemoTouch> demoScript() {
    using Type = stage::InputEvent::Type;
    // Entries are {seconds, type, widget, across}, in ascending time as DemoFinger needs; the
    // names must match widgets of the panel. The slider is pressed at 1.3 s, at the default across
    // of 0.5, and held until 2.05 s.
    std::vector<DemoTouch> script = {
        {0.0f, Type::TouchBegan, "btn_hop"},      {0.15f, Type::TouchEnded, "btn_hop"},
        {0.9f, Type::TouchBegan, "check_sparks"}, {1.0f, Type::TouchEnded, "check_sparks"},
        {1.3f, Type::TouchBegan, "slider_speed"},
    };
    for (int step = 1; step <= 7; ++step) {
        // Step 1 is at 1.4 s and 0.55 of the width, step 7 at 2.0 s and 0.85, which is where the
        // release below lets go.
        const float t = static_cast<float>(step);
        script.push_back({1.3f + 0.1f * t, Type::TouchMoved, "slider_speed", 0.5f + 0.05f * t});
    }
    script.push_back({2.05f, Type::TouchEnded, "slider_speed", 0.85f});
    script.push_back({2.2f, Type::TouchBegan, "check_sparks"});
    script.push_back({2.3f, Type::TouchEnded, "check_sparks"});
    return script;
}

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
    hint->setPosition(window.width / 2, 80);
    addChild(hint);

    // The atlas starts at '0' with cells of 40 by 56. In ASCII ':' comes right after '9', so the
    // separator is simply the eleventh cell of the image.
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
    if (!addBlobAndWidgets()) {
        return false;
    }
    // Sparks of their own now and then, so that a run without fingers shows them too.
    schedule(
        [this](float) {
            // The timer keeps running when sparks are switched off; the flag just makes its ticks
            // do nothing. In a 1280 high window the sparks start between y = 640 and y = 1010.
            if (autoSparks_) {
                addSpark(
                    {uniform() * getContentSize().width, getContentSize().height - 640 + uniform() * 370},
                    false);
            }
        },
        "spark", 0.4f);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Loaded ahead, so that the first spark or lap need not wait for its sound file.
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
    // In a 1280 high window bubble 0 runs at y = 995 and bubble 4 at y = 655. The crossing times
    // go from 1.4 s to 2.6 s, so the bubbles drift apart instead of moving in step.
    const float y = window.height - 285 - static_cast<float>(index) * 85;
    const float duration = 1.4f + 0.3f * static_cast<float>(index);
    bubble->setColor(kBubbleColours[index]);
    bubble->setScale(kBubbleScale);
    bubble->setPosition(margin, y);
    addChild(bubble);

    auto* there = stage::EaseSineInOut::create(stage::MoveTo::create(duration, {window.width - margin, y}));
    auto* back = stage::EaseSineInOut::create(stage::MoveTo::create(duration, {margin, y}));
    // The pulse returns to kBubbleScale, not to 1, so the bubble has the same size at the start of
    // each round.
    auto* pulse = stage::Sequence::create(stage::ScaleTo::create(0.15f, 1.3f * kBubbleScale),
                                          stage::ScaleTo::create(0.25f, kBubbleScale));
    auto* lap = stage::CallFunc::create(
        [] { stage::NotificationCenter::getInstance().postNotification(kLapNotification); });
    // One round is two crossings and the 0.4 s pulse: 3.2 s for bubble 0, 5.6 s for bubble 4. lap
    // stands last, so a lap is posted when the bubble is back at the left margin.
    bubble->runAction(stage::RepeatForever::create(stage::Sequence::create({there, pulse, back, lap})));
    // The turn and the fade below run beside the movement as separate endless actions; they can,
    // because each changes a different property of the sprite.
    if (index % 2 == 1) {
        bubble->runAction(stage::RepeatForever::create(stage::RotateBy::create(2.0f, 360)));
    }
    if (index == kBubbles - 1) {
        bubble->runAction(stage::RepeatForever::create(
            stage::Sequence::create(stage::FadeTo::create(1.0f, 90), stage::FadeTo::create(1.0f, 255))));
    }
    return true;
}

bool ShowcaseLayer::addBlobAndWidgets() {
    // Half of the width left over by the column: 0 in a 720 wide window, 180 in a 1080 wide one,
    // where the blob then stands at x = 360.
    const float column = (getContentSize().width - kColumnWidth) / 2;
    BlobShow* blob = BlobShow::create();
    WidgetPanel* widgets = WidgetPanel::create();
    if (!blob || !widgets) {
        return false;
    }
    blob->setPosition(column + 180, 330);
    addChild(blob);
    widgets->getRootWidget()->setPosition(column, 0);
    addChild(widgets, 1);
    // The panel's callbacks hold plain pointers to the blob and to this layer. Blob and panel are
    // both children of the layer, so anyone removing the blob alone must replace this callback
    // first.
    widgets->setSpeedCallback([blob](float scale) { blob->setSpeed(scale); });
    widgets->setSparksCallback([this](bool wanted) { autoSparks_ = wanted; });

    // The first pass starts 0.5 s after entering the stage, later ones after 6 s without touches.
    DemoFinger* finger = DemoFinger::create(widgets, demoScript(), 0.5f, 6.0f);
    if (!finger) {
        return false;
    }
    addChild(finger);
    return true;
}

void ShowcaseLayer::addSpark(const stage::Vec2& at, bool withSound) {
    stage::Sprite* spark = stage::Sprite::create("spark.png");
    if (!spark) {
        // Without its image a spark is neither shown nor counted, and no sound is played.
        return;
    }
    spark->setPosition(at);
    // The colour is drawn from the same lrand48() sequence as the timer's positions, so adding or
    // removing a draw changes all the sparks that follow for a given seed.
    spark->setColor(kBubbleColours[lrand48() % kBubbles]);
    spark->setScale(0.0f);
    addChild(spark, 5);
    // The spark grows for 0.2 s, then rises 160 units while fading for 1 s. RemoveSelf has to come
    // last: it takes the sprite off the layer after about 1.2 s, so spent sparks do not pile up.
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
    // Large enough for any pair of 32-bit values: two numbers of up to 11 characters, the colon
    // and the terminator make 24.
    char text[32];
    std::snprintf(text, sizeof text, "%d:%d", laps_, sparks_);
    counter_->setString(text);
}

void ShowcaseLayer::onEnter() {
    Layer::onEnter();
    // Added on each entry and removed in onExit(), so a lap is not counted twice after the layer
    // has left and come back. The totals themselves are kept.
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
    // The touch comes in world coordinates, while addSpark() places a child of this layer, hence
    // the conversion.
    addSpark(convertToNodeSpace(touch->getLocation()), true);
    return true;
}

void ShowcaseLayer::keyBackClicked() {
    stage::Director::getInstance().end();
}

} // namespace showcase
