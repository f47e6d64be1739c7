#pragma once
// The showcase's one layer: coloured bubbles moving through eased action sequences, a title label,
// a number label counting laps and sparks, sparks where a finger lands (and now and then on their
// own, so that a headless run shows some), a notification per finished lap, and sounds. Below
// them an armature plays its movements and a layout shows its widgets; while nobody touches the
// screen, a pretend finger works the widgets.

#include "stage/Label.h"
#include "stage/LabelAtlas.h"
#include "stage/Layer.h"

namespace showcase {

/// The name posted when a bubble finishes a lap.
extern const char* const kLapNotification;

/// What the showcase shows.
class ShowcaseLayer : public stage::Layer {
public:
    /// The layer, sized to the window; null when its pictures or font cannot be loaded.
    static ShowcaseLayer* create();
    /// Builds the scene; false when a picture or the font is missing.
    bool init() override;

    void onEnter() override;
    void onExit() override;
    /// Adds a spark where the finger lands.
    bool onTouchBegan(stage::Touch* touch) override;
    /// Escape quits.
    void keyBackClicked() override;

private:
    bool addBubble(int index);
    bool addBlobAndWidgets();
    void addSpark(const stage::Vec2& at, bool withSound);
    void refreshCounter();

    stage::LabelAtlas* counter_ = nullptr; // a child: owned by the scene graph
    int laps_ = 0;
    int sparks_ = 0;
    bool autoSparks_ = true;
};

} // namespace showcase
