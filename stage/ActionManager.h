#pragma once
// Steps every running action once per frame. Actions are retained while they run; actions may be
// added or removed from inside any action's step (a call-back action removing its own node, say).

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace stage {

class Action;
class Node;

/// The director's action manager. Nodes use it through Node::runAction() and friends.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts action on target (retained until it ends or is removed).
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(const Node* target);
    void removeAction(Action* action);
    /// Removes the first action with the tag.
    void removeActionByTag(int tag, const Node* target);
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    /// Removes every action of every target.
    void removeAllActions();

    /// Steps every action of every unpaused target by dt; finished actions are stopped and dropped.
    void update(float dt);

private:
    struct Entry;
    Entry* find(const Node* target) const;
    void removeAt(Entry& entry, std::size_t index);
    void collectGarbage();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    bool dirty_ = false;
};

} // namespace stage
