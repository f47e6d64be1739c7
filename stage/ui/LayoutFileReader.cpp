/*
 * Turns the JSON text of a layout file into a LayoutData, refusing text that breaks the rules
 * checked here. readLayoutFile parses the text, reads the widget tree from "root" downwards and
 * then the actions. The order matters: the tree pass collects widget names in a set, and the
 * action pass looks up its tracks in it. All readers are handed the same error string, and an
 * empty one at the end means success. The result is built in a local LayoutData, so the helpers
 * may return early and leave half-filled structs behind.
 */
#include "stage/ui/LayoutFileReader.h"

#include "stage/JsonFields.h"

#include <algorithm>
#include <set>

namespace stage {
namespace {

// Matches the file's spelling exactly, case included: "checkBox" is a kind, "checkbox" is not. On
// false, out keeps its old value.
bool parseKind(const std::string& name, WidgetKind& out) {
    struct Named {
        const char* name;
        WidgetKind kind;
    };
    static constexpr Named kKinds[] = {
        {"panel", WidgetKind::Panel},           {"button", WidgetKind::Button},
        {"checkBox", WidgetKind::CheckBox},     {"slider", WidgetKind::Slider},
        {"loadingBar", WidgetKind::LoadingBar}, {"image", WidgetKind::Image},
        {"label", WidgetKind::Label},           {"atlasLabel", WidgetKind::AtlasLabel}};
    for (const Named& n : kKinds) {
        if (name == n.name) {
            out = n.kind;
            return true;
        }
    }
    return false;
}

// Both ends are allowed, so 0 and 255 pass. The ok() test keeps a range complaint from being
// raised once reading has already failed.
void checkOpacity(JsonFields& f, float opacity) {
    if (f.ok() && (opacity < 0.0f || opacity > 255.0f)) {
        f.fail("\"opacity\" must be 0..255");
    }
}

void checkPercent(JsonFields& f, int percent) {
    if (f.ok() && (percent < 0 || percent > 100)) {
        f.fail("\"percent\" must be 0..100");
    }
}

// Reads the fields that belong to the widget's kind, which must be settled by then. A key of
// another kind is not asked for here, so "percent" on a panel ends up among the unknown members
// that readWidget rejects.
void readKindFields(JsonFields& f, WidgetData& w) {
    switch (w.kind) {
    case WidgetKind::Panel:
        f.optional("backgroundColor", w.backgroundColor);
        f.optional("backgroundPicture", w.backgroundPicture);
        break;
    case WidgetKind::Button:
        f.optional("normal", w.normalPicture);
        f.optional("pressed", w.pressedPicture);
        f.optional("disabled", w.disabledPicture);
        f.optional("titleText", w.titleText);
        f.optional("titleFont", w.titleFont);
        f.optional("titleSize", w.titleSize);
        f.optional("titleColor", w.titleColor);
        break;
    case WidgetKind::CheckBox:
        f.optional("box", w.boxPicture);
        f.optional("boxDisabled", w.boxDisabledPicture);
        f.optional("check", w.checkPicture);
        f.optional("checkDisabled", w.checkDisabledPicture);
        f.optional("selected", w.selected);
        break;
    case WidgetKind::Slider:
        f.optional("track", w.trackPicture);
        f.optional("progress", w.progressPicture);
        f.optional("thumb", w.thumbPicture);
        f.optional("thumbPressed", w.thumbPressedPicture);
        f.optional("thumbDisabled", w.thumbDisabledPicture);
        f.optional("percent", w.percent);
        checkPercent(f, w.percent);
        break;
    case WidgetKind::LoadingBar: {
        // A bar without "percent" is full, whereas a slider keeps the 0 that WidgetData starts
        // with.
        w.percent = 100;
        f.optional("picture", w.picture);
        f.optional("percent", w.percent);
        checkPercent(f, w.percent);
        // The default text is the same word a file would use, so a missing key and an explicit
        // "leftToRight" take the same path and leave w.direction at its initial value.
        std::string direction = "leftToRight";
        f.optional("direction", direction);
        if (direction == "rightToLeft") {
            w.direction = LoadingBarDirection::RightToLeft;
        } else if (direction != "leftToRight" && f.ok()) {
            f.fail("\"direction\" must be leftToRight or rightToLeft");
        }
        break;
    }
    case WidgetKind::Image:
        f.optional("picture", w.picture);
        break;
    case WidgetKind::Label: {
        f.optional("text", w.text);
        f.optional("font", w.font);
        f.optional("fontSize", w.fontSize);
        std::string align = "left";
        f.optional("align", align);
        if (align == "center") {
            w.alignment = TextAlignment::Center;
        } else if (align == "right") {
            w.alignment = TextAlignment::Right;
        } else if (align != "left" && f.ok()) {
            f.fail("\"align\" must be left, center or right");
        }
        break;
    }
    case WidgetKind::AtlasLabel: {
        f.optional("text", w.text);
        f.required("atlas", w.atlasPicture);
        f.required("cellWidth", w.cellWidth);
        f.required("cellHeight", w.cellHeight);
        // Held as a string first so that its length can be checked. The length counts bytes, so a
        // character that UTF-8 writes in two or more bytes is refused.
        std::string start = "0";
        f.optional("startChar", start);
        if (f.ok() && (w.cellWidth <= 0 || w.cellHeight <= 0)) {
            f.fail("\"cellWidth\" and \"cellHeight\" must be above 0");
        } else if (f.ok() && start.size() != 1) {
            f.fail("\"startChar\" must be one character");
        } else if (!start.empty()) {
            w.startChar = start[0];
        }
        break;
    }
    }
}

// Reads one widget and then, by recursion, its children, adding each non-empty name to names. The
// type comes first because the defaults and the set of accepted keys depend on it.
void readWidget(const rapidjson::Value& value, const std::string& where, WidgetData& w,
                std::set<std::string>& names, std::string& error) {
    JsonFields f(value, where, error);
    std::string type;
    f.required("type", type);
    f.optional("name", w.name);
    if (!f.ok()) {
        return;
    }
    // From here messages identify the widget by name, or by its place and type when it has none:
    // an unnamed root panel becomes "root (panel)" and its third child starts as "root (panel),
    // child 2".
    f.setWhere(w.name.empty() ? where + " (" + type + ")" : "widget " + JsonFields::quoted(w.name));
    if (!parseKind(type, w.kind)) {
        f.fail("\"type\" must be panel, button, checkBox, slider, loadingBar, image, label or atlasLabel");
        return;
    }
    if (!w.name.empty()) {
        names.insert(w.name);
    }
    // These defaults depend on the kind, so they are set after parseKind and before the optional
    // reads, which let the file override them.
    w.anchor = w.kind == WidgetKind::Panel ? Vec2{0.0f, 0.0f} : Vec2{0.5f, 0.5f};
    w.touchable =
        w.kind == WidgetKind::Button || w.kind == WidgetKind::CheckBox || w.kind == WidgetKind::Slider;
    f.optional("tag", w.tag);
    f.optional("x", w.position.x);
    f.optional("y", w.position.y);
    f.optional("width", w.size.width);
    f.optional("height", w.size.height);
    f.optional("anchor", w.anchor);
    f.optional("scaleX", w.scaleX);
    f.optional("scaleY", w.scaleY);
    f.optional("rotation", w.rotation);
    f.optional("visible", w.visible);
    f.optional("touchable", w.touchable);
    f.optional("enabled", w.enabled);
    f.optional("z", w.zOrder);
    f.optional("opacity", w.opacity);
    f.optional("color", w.color);
    checkOpacity(f, w.opacity);
    if (f.ok() && (w.size.width < 0.0f || w.size.height < 0.0f)) {
        f.fail("\"width\" and \"height\" must not be negative");
    }
    readKindFields(f, w);
    const rapidjson::Value* children = f.array("children");
    // Comes after every read, "children" included, so that all the keys this widget may have are
    // known by then.
    f.rejectUnknownMembers();
    if (!children) {
        return;
    }
    for (rapidjson::SizeType i = 0; i < children->Size() && f.ok(); ++i) {
        WidgetData child;
        readWidget((*children)[i], f.where() + ", child " + std::to_string(i), child, names, error);
        w.children.push_back(std::move(child));
    }
}

// Properties missing from the file stay unset rather than zero, which is how a keyframe leaves
// them undriven. For the same reason opacity is range-checked only when present.
void readKeyframe(JsonFields& f, WidgetKeyframe& key) {
    f.required("frame", key.frame);
    f.optional("x", key.x);
    f.optional("y", key.y);
    f.optional("scaleX", key.scaleX);
    f.optional("scaleY", key.scaleY);
    f.optional("rotation", key.rotation);
    f.optional("opacity", key.opacity);
    f.optional("visible", key.visible);
    if (key.opacity) {
        checkOpacity(f, *key.opacity);
    }
    std::string tween = "linear";
    f.optional("tween", tween);
    f.rejectUnknownMembers();
    if (f.ok() && !parseTweenEasing(tween, key.tween)) {
        f.fail("\"tween\" must be hold, linear, sineIn, sineOut or sineInOut");
    }
    if (f.ok() && key.frame < 0) {
        f.fail("\"frame\" must not be negative");
    }
}

// Reads one action. names must already hold the whole tree's widget names; leftOut may be null, in
// which case skipped tracks go unreported.
void readAction(const rapidjson::Value& value, const std::string& where, const std::set<std::string>& names,
                LayoutActionData& action, std::string& error, std::vector<std::string>* leftOut) {
    JsonFields f(value, where, error);
    f.required("name", action.name);
    if (!f.ok()) {
        return;
    }
    f.setWhere("action " + JsonFields::quoted(action.name));
    f.optional("frameRate", action.frameRate);
    // A negative value means that no duration was given; the length is then taken from the
    // keyframes below.
    int duration = -1;
    f.optional("duration", duration);
    // Written as a negation so that a NaN rate would fail as well as zero and negative ones.
    if (f.ok() && !(action.frameRate > 0.0f)) {
        f.fail("\"frameRate\" must be above 0");
    }
    const rapidjson::Value* tracks = f.array("tracks");
    f.rejectUnknownMembers();
    int lastFrame = 0;
    for (rapidjson::SizeType i = 0; tracks && i < tracks->Size() && f.ok(); ++i) {
        WidgetTrack track;
        JsonFields t((*tracks)[i], f.where() + ", track " + std::to_string(i), error);
        t.required("widget", track.widget);
        const rapidjson::Value* keyframes = t.array("keyframes");
        t.rejectUnknownMembers();
        if (!t.ok()) {
            return;
        }
        // A track for a widget the layout lacks is not an error: it is noted and skipped. Its
        // keyframes are not read, so they are neither checked nor counted in lastFrame.
        if (!names.count(track.widget)) {
            if (leftOut) {
                leftOut->push_back(t.where() + ": the layout has no widget " +
                                   JsonFields::quoted(track.widget));
            }
            continue;
        }
        bool duplicate = std::any_of(action.tracks.begin(), action.tracks.end(),
                                     [&](const WidgetTrack& other) { return other.widget == track.widget; });
        if (duplicate) {
            t.fail("widget " + JsonFields::quoted(track.widget) + " has a track already");
            return;
        }
        if (!keyframes || keyframes->Empty()) {
            t.fail("\"keyframes\" must list at least one keyframe");
            return;
        }
        for (rapidjson::SizeType k = 0; k < keyframes->Size() && t.ok(); ++k) {
            JsonFields kf((*keyframes)[k],
                          f.where() + ", track " + JsonFields::quoted(track.widget) + ", keyframe " +
                              std::to_string(k),
                          error);
            WidgetKeyframe key;
            readKeyframe(kf, key);
            // Equal frames are refused too: with 0, 10, 10 the third keyframe fails. This keeps
            // the strictly increasing order that WidgetTrack promises.
            if (kf.ok() && !track.keyframes.empty() && key.frame <= track.keyframes.back().frame) {
                kf.fail("keyframes must be listed by increasing frame");
            }
            lastFrame = std::max(lastFrame, key.frame);
            track.keyframes.push_back(key);
        }
        action.tracks.push_back(std::move(track));
    }
    // With tracks ending at frames 30 and 45, a missing duration gives 45, an explicit 60 is kept
    // as a pause after the last keyframe, and 40 is refused.
    action.durationFrames = duration < 0 ? lastFrame : duration;
    if (f.ok() && duration >= 0 && duration < lastFrame) {
        f.fail("\"duration\" must not end before the last keyframe (frame " + std::to_string(lastFrame) +
               ")");
    }
}

} // namespace

// out is assigned only on success, so a failed read leaves the caller's layout as it was. error is
// cleared at the start but leftOut is only appended to, and it can hold entries even when the
// result is false.
bool readLayoutFile(const std::string& text, LayoutData& out, std::string& error,
                    std::vector<std::string>* leftOut) {
    error.clear();
    rapidjson::Document document;
    if (!parseJsonText(text, document, error)) {
        return false;
    }
    JsonFields file(document, "", error);
    file.requireFileHeader(kLayoutFileFormat, 1);
    const rapidjson::Value* root = file.object("root");
    const rapidjson::Value* actions = file.array("actions");
    if (file.ok() && !root) {
        file.fail("\"root\" is missing");
    }
    file.rejectUnknownMembers();
    // Must stay ahead of readWidget, which dereferences root: a missing root has been turned into
    // a failure by now.
    if (!file.ok()) {
        return false;
    }
    LayoutData layout;
    std::set<std::string> names;
    readWidget(*root, "root", layout.root, names, error);
    for (rapidjson::SizeType i = 0; error.empty() && actions && i < actions->Size(); ++i) {
        LayoutActionData action;
        readAction((*actions)[i], "action " + std::to_string(i), names, action, error, leftOut);
        // Tested before the action is appended, since otherwise findAction would find the action
        // itself.
        if (error.empty() && layout.findAction(action.name)) {
            error = "action " + JsonFields::quoted(action.name) + ": action names must be unique";
        } else if (error.empty() && action.name.empty()) {
            error = "action " + std::to_string(i) + ": \"name\" must not be empty";
        }
        layout.actions.push_back(std::move(action));
    }
    if (!error.empty()) {
        return false;
    }
    out = std::move(layout);
    return true;
}

} // namespace stage
