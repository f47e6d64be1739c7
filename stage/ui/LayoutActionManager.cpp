/*
 * Moves the widgets of a bound tree along the keyframes of a named action. bindLayout() stores a
 * layout and its root under the bare file name; playAction() looks them up, shows frame 0 and
 * schedules a callback on the root that advances the frame, applies its values and, at the end,
 * unschedules itself and reports completion. Bindings hold raw root pointers, so a dying root must
 * be removed through forgetRoot(). A run shares ownership of its layout and can go on after the
 * file is bound to another tree.
 */
#include "stage/ui/LayoutActionManager.h"

#include "stage/Log.h"
#include "stage/ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace stage {
namespace {

// As in armature movements: rounding error in summed frame times still counts as arrived.
constexpr float kFrameTolerance = 1e-3f;

std::string timerKey(const std::string& action) {
    return "layout action " + action;
}

// The value of one property at frame, from the keyframes that set it; empty before the first.
std::optional<float> valueAt(const WidgetTrack& track, float frame,
                             std::optional<float> WidgetKeyframe::*property) {
    const WidgetKeyframe* from = nullptr;
    const WidgetKeyframe* to = nullptr;
    // Leaves from at the last keyframe that sets the property at or before frame, and to at the
    // next one. Keyframes that do not set it are skipped, so they do not break up a tween.
    for (const WidgetKeyframe& key : track.keyframes) {
        if (!(key.*property)) {
            continue;
        }
        if (static_cast<float>(key.frame) <= frame + kFrameTolerance) {
            from = &key;
        } else {
            to = &key;
            break;
        }
    }
    if (!from) {
        return std::nullopt;
    }
    if (!to) {
        return *(from->*property);
    }
    // to lies after frame and from does not, so the divisor is at least 1. Example with linear
    // easing: x is 100 at frame 10 and 200 at frame 30; at frame 15, t = 5 / 20 = 0.25 and x =
    // 125.
    float t = (frame - static_cast<float>(from->frame)) / static_cast<float>(to->frame - from->frame);
    float eased = easeProgress(from->tween, t);
    return *(from->*property) + (*(to->*property) - *(from->*property)) * eased;
}

void applyTrack(const WidgetTrack& track, Widget& widget, float frame) {
    if (auto x = valueAt(track, frame, &WidgetKeyframe::x)) {
        widget.setPositionX(*x);
    }
    if (auto y = valueAt(track, frame, &WidgetKeyframe::y)) {
        widget.setPositionY(*y);
    }
    if (auto scaleX = valueAt(track, frame, &WidgetKeyframe::scaleX)) {
        widget.setScaleX(*scaleX);
    }
    if (auto scaleY = valueAt(track, frame, &WidgetKeyframe::scaleY)) {
        widget.setScaleY(*scaleY);
    }
    if (auto rotation = valueAt(track, frame, &WidgetKeyframe::rotation)) {
        widget.setRotation(*rotation);
    }
    if (auto opacity = valueAt(track, frame, &WidgetKeyframe::opacity)) {
        // Clamped first, as the cast to 8 bits would wrap: 300 would become 44.
        widget.setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(*opacity, 0.0f, 255.0f))));
    }
    // Searches backwards for the latest visibility keyframe already reached; before the first one
    // the widget is left as it is.
    for (auto it = track.keyframes.rbegin(); it != track.keyframes.rend(); ++it) {
        if (it->visible && static_cast<float>(it->frame) <= frame + kFrameTolerance) {
            widget.setVisible(*it->visible);
            break;
        }
    }
}

void applyAction(const LayoutActionData& action, Widget& root, float frame) {
    for (const WidgetTrack& track : action.tracks) {
        // Looked up every frame: the game may remove or replace widgets while an action runs.
        if (Widget* widget = root.findWidgetByName(track.widget)) {
            applyTrack(track, *widget, frame);
        }
    }
}

struct ActionRun {
    std::shared_ptr<const LayoutData> layout; // keeps action alive
    const LayoutActionData* action = nullptr;
    Widget* root = nullptr; // the run is a callback of root, so root outlives it
    float frame = 0.0f;
    std::function<void()> onComplete;
};

} // namespace

LayoutActionManager& LayoutActionManager::getInstance() {
    // Never destroyed: widgets that die during the process's own shutdown still call forgetRoot().
    static LayoutActionManager* instance = new LayoutActionManager();
    return *instance;
}

std::string LayoutActionManager::fileKey(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void LayoutActionManager::bindLayout(const std::string& path, std::shared_ptr<const LayoutData> layout,
                                     Widget* root) {
    if (!root || !layout) {
        return;
    }
    root->setLayoutRoot(true);
    // Files of the same name in different folders share one entry, and the last one bound takes
    // it.
    bindings_[fileKey(path)] = Binding{std::move(layout), root};
}

bool LayoutActionManager::playAction(const std::string& file, const std::string& action,
                                     std::function<void()> onComplete) {
    auto binding = bindings_.find(fileKey(file));
    if (binding == bindings_.end()) {
        STAGE_LOG_WARN("ui", "%s: no layout of this file is alive; action \"%s\" not played", file.c_str(),
                       action.c_str());
        return false;
    }
    const LayoutActionData* data = binding->second.layout->findAction(action);
    if (!data) {
        STAGE_LOG_WARN("ui", "%s: the layout has no action \"%s\"", file.c_str(), action.c_str());
        return false;
    }
    Widget* root = binding->second.root;
    auto run = std::make_shared<ActionRun>();
    run->layout = binding->second.layout;
    run->action = data;
    run->root = root;
    run->onComplete = std::move(onComplete);
    std::string key = timerKey(action);
    // Drops an earlier run of this action on the root, with its callback, before the new one
    // starts.
    root->unschedule(key);
    applyAction(*data, *root, 0.0f);
    root->schedule(
        [run, key](float dt) {
            run->frame += dt * run->action->frameRate;
            auto duration = static_cast<float>(run->action->durationFrames);
            // At 30 frames per second a dt of 0.5 adds 15 frames. If the action lasts 12, it is
            // done and shows frame 12, not 15, so the end values are met exactly.
            bool done = run->frame + kFrameTolerance >= duration;
            applyAction(*run->action, *run->root, done ? duration : run->frame);
            if (!done) {
                return;
            }
            // Unscheduled before the callback runs, so that a callback playing the same action
            // again keeps its new run.
            run->root->unschedule(key);
            std::function<void()> callback = std::move(run->onComplete);
            run->onComplete = nullptr;
            if (callback) {
                callback();
            }
        },
        key, 0.0f);
    return true;
}

void LayoutActionManager::stopAction(const std::string& file, const std::string& action) {
    auto binding = bindings_.find(fileKey(file));
    if (binding != bindings_.end()) {
        binding->second.root->unschedule(timerKey(action));
    }
}

bool LayoutActionManager::isActionPlaying(const std::string& file, const std::string& action) const {
    auto binding = bindings_.find(fileKey(file));
    return binding != bindings_.end() && binding->second.root->isScheduled(timerKey(action));
}

void LayoutActionManager::purge() {
    // Timers are stopped before the bindings go, as the roots are reached through them.
    for (auto& [key, binding] : bindings_) {
        for (const LayoutActionData& action : binding.layout->actions) {
            binding.root->unschedule(timerKey(action.name));
        }
    }
    bindings_.clear();
}

void LayoutActionManager::forgetRoot(const Widget* root) {
    // One root may be bound under several file names, so the loop does not stop at the first
    // match.
    for (auto it = bindings_.begin(); it != bindings_.end();) {
        it = it->second.root == root ? bindings_.erase(it) : std::next(it);
    }
}

} // namespace stage
