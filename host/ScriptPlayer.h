#pragma once
// Plays a script (see Script.h) into the running game: every frame it runs the commands that are
// due, putting fingers and keys into the backend's input queue exactly where a person's would
// arrive. A command that cannot be carried out (no such widget, the wrong scene, a screenshot that
// cannot be written) or a check that does not hold (a widget, a text, the stored progress) stops
// the run with a message and a failing status.

#include "host/Script.h"
#include "stage/Backend.h"

#include <functional>
#include <string>
#include <vector>

namespace stage {
class Node;
}

/// Which of the game's scenes is running: "menu", "loading", "level", or "none".
std::string runningSceneName();

/// The first node (depth first, in child order) under root that is visible with all its ancestors
/// and is a layout widget named name; null when there is none.
stage::Node* findVisibleWidget(stage::Node* root, const std::string& name);
/// The first node under root (root included) that is visible with all its ancestors and has tag;
/// null when there is none.
stage::Node* findVisibleNode(stage::Node* root, int tag);

/// Runs a script's commands as the frames go by.
class ScriptPlayer {
public:
    /// Puts one input event (window pixels, y up) into the backend's queue.
    using Inject = std::function<void(const stage::InputEvent&)>;
    /// Completes a store purchase of a product id; true when the game credited it.
    using Purchase = std::function<bool(const std::string& productId)>;

    /// Plays commands from now on through inject. With endWhenDone the run ends one second after
    /// the last command when the script does not quit by itself (headless runs).
    ScriptPlayer(std::vector<ScriptCommand> commands, Inject inject, bool endWhenDone);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    /// Where pay commands complete their purchases (without one, a pay command fails).
    void setPurchase(Purchase purchase) { purchase_ = std::move(purchase); }
    /// Advances the script's clock by dt and runs what is due (the scheduler calls it every frame).
    void step(float dt);
    /// 0 while every command worked, 1 once one failed.
    int status() const { return failure_.empty() ? 0 : 1; }
    /// What went wrong, naming the script line; empty while all is well.
    const std::string& failure() const { return failure_; }
    /// True once every command has run.
    bool isDone() const { return next_ >= commands_.size(); }

private:
    bool run(const ScriptCommand& command);
    bool tapNode(const ScriptCommand& command, stage::Node* node, const std::string& what);
    bool expectText(const ScriptCommand& command, const stage::Node* widget);
    void touch(stage::InputEvent::Type type, stage::Vec2 designPoint);
    void fail(const ScriptCommand& command, const std::string& why);

    std::vector<ScriptCommand> commands_;
    Inject inject_;
    Purchase purchase_;
    bool endWhenDone_;
    std::size_t next_ = 0;
    double elapsed_ = 0.0;
    double endAt_ = -1.0;
    bool releasePending_ = false;
    stage::Vec2 releaseAt_;
    std::string failure_;
};
