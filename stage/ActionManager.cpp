/*
 * Steps actions on nodes frame by frame, keeping one entry per target with the actions it retains.
 * The entries are owned by entries_, whose order is the stepping order, while byTarget_ indexes
 * the same objects for lookup by node. Removal only blanks a slot or marks an entry dead and sets
 * dirty_; collectGarbage later compacts the lists and erases spent entries. That split lets a step
 * add or remove actions without shifting the indices that update is walking.
 */
#include "stage/ActionManager.h"

#include "stage/Action.h"
#include "stage/Node.h"
#include "stage/RefPtr.h"

#include <algorithm>
#include <cassert>

namespace stage {

struct ActionManager::Entry {
    // Not retained here; update holds a reference only while it steps this target.
    Node* target;
    std::vector<Action*> actions; // retained; a removed slot is null until garbage collection
    bool paused = false;
    bool dead = false;
};

ActionManager::ActionManager() = default;

// Goes through removeAllActions so that the remaining actions are stopped and released, which
// destroying raw pointers would not do.
ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// The paused argument counts only for a new or revived entry; a live entry keeps its current
// state.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action && target && "addAction: action and target are required");
    if (!action || !target) {
        return;
    }
    assert(!action->getTarget() && "addAction: the action is already running; run a clone()");
    if (action->getTarget()) {
        return;
    }
    Entry* entry = find(target);
    if (!entry) {
        entries_.push_back(std::make_unique<Entry>(Entry{target, {}, paused}));
        entry = entries_.back().get();
        byTarget_[target] = entry;
    } else if (entry->dead) {
        // An entry waiting for collection may belong to a node that died this frame and whose
        // address a new node now has: it starts afresh.
        entry->dead = false;
        entry->paused = paused;
    }
    // The reference is taken and the slot filled before the start, so code run by startWithTarget
    // can already find the action through this manager.
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

// The slot is blanked before stop runs, so a nested removal cannot find the action and release it
// twice. The release comes last because it may free the action.
void ActionManager::removeAt(Entry& entry, std::size_t index) {
    Action* action = entry.actions[index];
    entry.actions[index] = nullptr;
    dirty_ = true;
    action->stop();
    action->release();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Entry* entry = find(target);
    if (!entry) {
        return;
    }
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i]) {
            removeAt(*entry, i);
        }
    }
    // A dead entry also ends the loop in update for this target, even in mid-frame.
    entry->dead = true;
    dirty_ = true;
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    Entry* entry = find(action->getOriginalTarget());
    if (!entry) {
        return;
    }
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it != entry->actions.end()) {
        removeAt(*entry, static_cast<std::size_t>(it - entry->actions.begin()));
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Entry* entry = find(target);
    if (!entry) {
        return;
    }
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            removeAt(*entry, i);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Entry* entry = find(target)) {
        for (Action* a : entry->actions) {
            if (a && a->getTag() == tag) {
                return a;
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = find(target);
    if (!entry) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a != nullptr; }));
}

// Does nothing for a target with no entry. The flag goes away with the entry, so a later addAction
// decides afresh.
void ActionManager::pauseTarget(const Node* target) {
    if (Entry* entry = find(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(const Node* target) {
    if (Entry* entry = find(target)) {
        entry->paused = false;
    }
}

void ActionManager::removeAllActions() {
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        removeAllActionsFromTarget(entries_[e]->target);
    }
    collectGarbage();
}

void ActionManager::update(float dt) {
    // Targets and actions added during this frame wait for the next one.
    const std::size_t entryCount = entries_.size();
    for (std::size_t e = 0; e < entryCount; ++e) {
        // This pointer stays valid when a step adds a target, since growing entries_ moves the
        // unique_ptrs and not the entries.
        Entry* entry = entries_[e].get();
        if (entry->paused || entry->dead) {
            continue;
        }
        // A step may remove the target node; keep it alive until its actions are done for the frame.
        RefPtr<Node> keepTarget(entry->target);
        // With slots [A, B, C], if A's step removes B the list becomes [A, null, C]: index 1 is
        // skipped and C still steps at index 2 in this frame.
        const std::size_t actionCount = entry->actions.size();
        for (std::size_t i = 0; i < actionCount && !entry->dead; ++i) {
            Action* action = entry->actions[i];
            if (!action) {
                continue;
            }
            RefPtr<Action> keepAction(action);
            action->step(dt);
            // The step may have removed this action (or all of the target's actions).
            if (i < entry->actions.size() && entry->actions[i] == action && action->isDone()) {
                removeAt(*entry, i);
            }
        }
    }
    collectGarbage();
}

void ActionManager::collectGarbage() {
    if (!dirty_) {
        return;
    }
    for (auto& entry : entries_) {
        auto& v = entry->actions;
        v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
        if (v.empty()) {
            entry->dead = true;
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [this](const std::unique_ptr<Entry>& entry) {
                                      if (entry->dead && entry->actions.empty()) {
                                          // The index must forget the target before the entry is
                                          // destroyed, or find would return a dangling pointer.
                                          byTarget_.erase(entry->target);
                                          return true;
                                      }
                                      return false;
                                  }),
                   entries_.end());
    dirty_ = false;
}

} // namespace stage
