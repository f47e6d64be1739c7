#pragma once
// Named notifications without payload (an optional object pointer travels along). Observers are
// told in the order they were added. Observers added during a post are not told of that post;
// observers removed during a post are not told after their removal.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stage {

class Ref;

/// Called with the object given to post (often null).
using NotificationCallback = std::function<void(Ref* object)>;

/// The process-wide notification centre.
class NotificationCenter {
public:
    /// The one notification centre, made on first use and never destroyed.
    static NotificationCenter& getInstance();

    /// Tells callback of every post of name. target identifies the observer for removal (not owned).
    /// Adding the same (target, name) twice keeps the first observer and its callback.
    void addObserver(const void* target, const std::string& name, NotificationCallback callback);
    /// Stops telling target of name; nothing happens when it was not observing.
    void removeObserver(const void* target, const std::string& name);
    /// Removes every observer of target; returns how many were removed.
    int removeAllObservers(const void* target);
    /// Tells every observer of name, now.
    void postNotification(const std::string& name, Ref* object = nullptr);
    /// How many observers name has now.
    [[nodiscard]] std::size_t observerCount(const std::string& name) const;
    /// Forgets every observer (tests).
    void clear();

private:
    NotificationCenter() = default;
    // Shared so that a post can keep the observers it is telling alive while handlers remove them.
    struct Observer;
    std::vector<std::shared_ptr<Observer>> observers_;
};

} // namespace stage
