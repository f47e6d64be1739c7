/*
 * Shows a score as a short-lived digit label that ends itself. A style is chosen by the value, its
 * digit picture becomes the label, and the action sequence on that label moves, fades and finally
 * removes it. Nothing is handed back to the caller. Both functions dereference each style they
 * look at, so the list must hold no null entries.
 */
#include "level/ScoreLabel.h"

#include "data/UiConfig.h"
#include "stage/Director.h"
#include "stage/EaseActions.h"
#include "stage/FadeActions.h"
#include "stage/InstantActions.h"
#include "stage/LabelAtlas.h"
#include "stage/MoveActions.h"
#include "stage/ScaleActions.h"
#include "stage/Sequence.h"
#include "stage/TextureCache.h"

#include <string>

void showScoreLabel(stage::Node* layer, int value, const stage::Vec2& position,
                    const std::vector<const SCOREPARAM*>& styles) {
    if (styles.empty() || !layer) {
        return;
    }
    // The first match wins, so the limits must ascend. With limits 100 and 500, 100 takes the
    // first style, 101 the second, and 900 keeps this fallback.
    const SCOREPARAM* style = styles.back();
    for (const SCOREPARAM* s : styles) {
        if (s->socre >= value) {
            style = s;
            break;
        }
    }
    stage::LabelAtlas* label =
        stage::LabelAtlas::create(std::to_string(value), style->atlaspng, style->width, style->height, '0');
    if (!label) {
        return;
    }
    label->setAnchorPoint({0.5f, 0.5f});
    label->setScaleX(style->scalx);
    label->setScaleY(style->scaly);
    label->setPosition(position);
    if (style->setcolor) {
        label->setColor(stage::Color3B{static_cast<std::uint8_t>(style->colorr),
                                       static_cast<std::uint8_t>(style->colorg),
                                       static_cast<std::uint8_t>(style->colorb)});
    }
    layer->addChild(label, 33);
    // 1.5 times 0.6666667 is about 1, so the swell ends at the style's own scale. It adds 0.2 s to
    // displaytime, which rise and fade split 70 to 30.
    label->runAction(stage::Sequence::create({
        stage::EaseSineOut::create(stage::ScaleBy::create(0.1f, 1.5f)),
        stage::EaseSineIn::create(stage::ScaleBy::create(0.1f, 0.6666667f)),
        stage::MoveBy::create(style->displaytime * 0.7f, stage::Vec2{0.0f, style->ydistance}),
        stage::FadeOut::create(style->displaytime * 0.3f),
        stage::RemoveSelf::create(),
    }));
}

void preloadScoreLabelPictures(const std::vector<const SCOREPARAM*>& styles) {
    stage::TextureCache& textures = stage::Director::getInstance().getTextureCache();
    for (const SCOREPARAM* style : styles) {
        (void)textures.addImage(style->atlaspng);
    }
}
