#pragma once
// What a layout file holds, as the reader leaves it: a checked tree of widget descriptions and
// the named actions that move its widgets.

#include "stage/Color.h"
#include "stage/Geometry.h"
#include "stage/Label.h"
#include "stage/Node.h"
#include "stage/armature/TweenEasing.h"
#include "stage/ui/LoadingBar.h"

#include <optional>
#include <string>
#include <vector>

namespace stage {

/// The kinds of widget a layout can hold.
enum class WidgetKind { Panel, Button, CheckBox, Slider, LoadingBar, Image, Label, AtlasLabel };

/// One widget of a layout and its children. Fields that do not belong to the widget's kind stay
/// at their defaults.
struct WidgetData {
    WidgetKind kind = WidgetKind::Panel;
    std::string name;
    int tag = kInvalidTag;
    Vec2 position;
    Size size;
    Vec2 anchor; ///< (0, 0) for panels, (0.5, 0.5) for the others unless the file says
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    bool visible = true;
    bool touchable = false; ///< true for buttons, check boxes and sliders unless the file says
    bool enabled = true;
    int zOrder = 0;
    float opacity = 255.0f;
    Color3B color;

    // panel
    std::optional<Color4B> backgroundColor;
    std::string backgroundPicture;
    // button
    std::string normalPicture, pressedPicture, disabledPicture;
    std::string titleText, titleFont;
    float titleSize = 24.0f;
    Color3B titleColor;
    // check box
    std::string boxPicture, boxDisabledPicture, checkPicture, checkDisabledPicture;
    bool selected = false;
    // slider
    std::string trackPicture, progressPicture, thumbPicture, thumbPressedPicture, thumbDisabledPicture;
    // slider, loading bar
    int percent = 0;
    // loading bar, image
    std::string picture;
    LoadingBarDirection direction = LoadingBarDirection::LeftToRight;
    // label, atlas label
    std::string text;
    // label
    std::string font;
    float fontSize = 24.0f;
    TextAlignment alignment = TextAlignment::Left;
    // atlas label
    std::string atlasPicture;
    int cellWidth = 0;
    int cellHeight = 0;
    char startChar = '0';

    std::vector<WidgetData> children;
};

/// One keyframe of a widget in a layout action; properties left out are not driven by it.
struct WidgetKeyframe {
    int frame = 0;
    std::optional<float> x, y, scaleX, scaleY, rotation, opacity;
    std::optional<bool> visible;             ///< switches at the keyframe, never tweened
    TweenEasing tween = TweenEasing::Linear; ///< the curve towards the next keyframe
};

/// The keyframes of one widget (found by name) in a layout action, by increasing frame.
struct WidgetTrack {
    std::string widget;
    std::vector<WidgetKeyframe> keyframes;
};

/// A named action of a layout.
struct LayoutActionData {
    std::string name;
    float frameRate = 60.0f; ///< frames per second
    int durationFrames = 0;  ///< the action ends after this many frames
    std::vector<WidgetTrack> tracks;
};

/// A parsed layout file.
struct LayoutData {
    WidgetData root;
    std::vector<LayoutActionData> actions;

    /// The action of name, or null.
    const LayoutActionData* findAction(const std::string& actionName) const;
    /// Every picture, atlas and font the widgets name, once each, in file order (for asset checks).
    std::vector<std::string> referencedFiles() const;
};

} // namespace stage
