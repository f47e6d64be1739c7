#pragma once
// The tutorial overlay shown over the board in the levels that have guide pages: text pages, each
// a picture of the guide layout with a notice, advanced by a skip button, and finger pages, which
// show a pointing finger and let touches through to the board. The player's first shot closes it.
// While it is open the level keeps its pause button and back key to itself, through the profile's
// tutorial-ended flag.
//
// Touches: the layout's group registers at the default priority after the level scene's layer, so
// at equal priority it is asked first. On a text page its full-screen panel takes every finger the
// skip button does not, so the board never sees a tap meant for the guide; a finger page makes that
// panel untouchable and the fingers fall through to the board.

#include "stage/Layer.h"
#include "stage/ui/Widget.h"

struct GUIDITEM;

namespace stage {
class Armature;
class TextLabel;
class TouchGroup;
} // namespace stage

/// Tag of the tutorial overlay inside the level controller.
constexpr int kGuidUiTag = 888999;
/// Tag of the overlay's dark backdrop, which the first press of the skip button hides.
constexpr int kGuidBackdropTag = 100;

/// The tutorial overlay shown over the board in the levels that have guide pages.
class GuidUi : public stage::Layer {
public:
    /// A new overlay for the profile's current level; null when its layout cannot be loaded.
    static GuidUi* create();
    ~GuidUi() override;
    bool init() override;

    /// Starts listening for the first shot and plays the layout's opening action.
    void onEnterTransitionDidFinish() override;
    /// Stops listening for shots.
    void onExit() override;

    /// Shows the current page; past the last page, plays the closing action and then closes.
    void refreshShow();
    /// A shot left the launcher: closes the overlay unless its closing action already runs.
    void closeGuidCallback();

    /// The index of the page shown.
    int getPage() const { return page_; }
    /// The level whose pages are shown.
    int getLevel() const { return level_; }
    /// True once the pages ran out and the closing action started.
    bool getIsFinishing() const { return finishing_; }
    /// The finger of a finger page, or null.
    stage::Armature* getFinger() const { return finger_; }
    /// The widget of the guide layout named name, or null.
    stage::Widget* widget(const char* name) const;

private:
    void pannelTouchEvent(stage::WidgetTouchEvent event);
    void scaleSkip(float scale);
    void showFingerPage();
    void showTextPage(const GUIDITEM& page);
    void close();

    int level_ = 0;
    int page_ = 0;
    stage::TextLabel* notice_ = nullptr; // in the layout: the tree keeps it
    stage::TouchGroup* group_ = nullptr; // a child
    bool finishing_ = false;
    stage::Armature* finger_ = nullptr; // a child while shown
    stage::Widget* skip_ = nullptr;     // in the layout
    float skipScale_ = 1.0f;
};
