#pragma once
// Plays the named actions of layout files: keyframes that move, scale, turn, fade, show and hide
// the widgets of the tree built last from that file. Actions run on the scheduler as callbacks of
// the layout's root widget, so they pause while the layout is off stage and end with it.

#include "stage/ui/LayoutData.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace stage {

class Widget;

/// The process-wide player of layout actions.
class LayoutActionManager {
public:
    static LayoutActionManager& getInstance();
    LayoutActionManager(const LayoutActionManager&) = delete;
    LayoutActionManager& operator=(const LayoutActionManager&) = delete;

    /// Makes the actions of layout (read from path) move the widgets under root from now on;
    /// actions already running on an older tree of the same file run to their end.
    void bindLayout(const std::string& path, std::shared_ptr<const LayoutData> layout, Widget* root);
    /// Plays action of the layout file (its file name, with or without folders, e.g.
    /// "Game_UI.ExportJson") from its first frame, which is shown at once. onComplete runs exactly
    /// once, when the action ends; stopping or replaying it drops the callback. False (and one log
    /// line) when no tree of the file is alive or the file has no such action.
    [[nodiscard]] bool playAction(const std::string& file, const std::string& action,
                                  std::function<void()> onComplete = {});
    /// Stops the action where it is, without its callback.
    void stopAction(const std::string& file, const std::string& action);
    /// True while the action runs (also while it waits for its layout to come on stage).
    bool isActionPlaying(const std::string& file, const std::string& action) const;
    /// Stops every action and forgets every layout.
    void purge();
    /// Forgets root; a layout's root widget calls it when it dies.
    void forgetRoot(const Widget* root);

    /// The name actions are played by: the file name without its folders.
    static std::string fileKey(const std::string& path);

private:
    LayoutActionManager() = default;

    struct Binding {
        std::shared_ptr<const LayoutData> layout;
        Widget* root = nullptr; // not owned; forgotten when it dies
    };
    std::map<std::string, Binding> bindings_;
};

} // namespace stage
