#include "stage/NotificationCenter.h"

#include <algorithm>
#include <cassert>

namespace stage {

struct NotificationCenter::Observer {
    // Compared by address only; it is never dereferenced here.
    const void* target;
    std::string name;
    NotificationCallback callback;
    // Set on removal, so that a post already under way skips the observer.
    bool removed = false;
};

NotificationCenter& NotificationCenter::getInstance() {
    // Never destroyed, like the director: the scene graph's observers leave it as the host tears
    // the scenes down, and at exit nothing tears them down at all.
    static NotificationCenter* const instance = new NotificationCenter;
    return *instance;
}

void NotificationCenter::addObserver(const void* target, const std::string& name,
                                     NotificationCallback callback) {
    assert(callback && "addObserver: the callback is empty");
    if (!callback) {
        return;
    }
    bool alreadyObserving = std::any_of(observers_.begin(), observers_.end(), [&](const auto& observer) {
        return observer->target == target && observer->name == name;
    });
    if (alreadyObserving) {
        return;
    }
    observers_.push_back(std::make_shared<Observer>(Observer{target, name, std::move(callback)}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    auto found = std::find_if(observers_.begin(), observers_.end(), [&](const auto& observer) {
        return observer->target == target && observer->name == name;
    });
    // The flag goes up before erase, which destroys the observer if no post holds it.
    if (found != observers_.end()) {
        (*found)->removed = true;
        observers_.erase(found);
    }
}

int NotificationCenter::removeAllObservers(const void* target) {
    int removedCount = 0;
    // The flag must be set inside the predicate: remove_if shifts the kept observers forward in
    // order, and the tail it leaves no longer reliably holds the removed ones.
    auto kept = std::remove_if(observers_.begin(), observers_.end(), [&](const auto& observer) {
        if (observer->target != target) {
            return false;
        }
        observer->removed = true;
        ++removedCount;
        return true;
    });
    observers_.erase(kept, observers_.end());
    return removedCount;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // The snapshot fixes who hears this post: handlers may add, remove (themselves included) and post
    // again without invalidating what is being walked, and a removed observer stays alive until its
    // handler has returned.
    std::vector<std::shared_ptr<Observer>> toTell;
    for (const auto& observer : observers_) {
        if (observer->name == name) {
            toTell.push_back(observer);
        }
    }
    for (const auto& observer : toTell) {
        // A handler that ran earlier in this loop may have removed this observer.
        if (!observer->removed) {
            observer->callback(object);
        }
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(
        observers_.begin(), observers_.end(), [&](const auto& observer) { return observer->name == name; }));
}

void NotificationCenter::clear() {
    // A post may still be walking its snapshot, so emptying the list alone would not silence these
    // observers.
    for (const auto& observer : observers_) {
        observer->removed = true;
    }
    observers_.clear();
}

} // namespace stage
