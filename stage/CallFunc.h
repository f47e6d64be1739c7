#pragma once
// Call-backs as actions, for the end (or the middle) of a sequence. The call-back may remove the
// node, stop its actions or start new ones: the node lives until the frame ends, and the rest of
// a sequence that was stopped this way does not run.

#include "stage/Action.h"

#include <functional>

namespace stage {

/// Calls a function once.
class CallFunc : public ActionInstant {
public:
    /// Calls callback when the action runs; null when callback is empty.
    static CallFunc* create(std::function<void()> callback);
    /// Sets the action up; false when callback is empty.
    bool init(std::function<void()> callback);
    /// A new autoreleased copy calling the same function, not started.
    [[nodiscard]] CallFunc* clone() const override;
    /// Calls the function.
    void update(float t) override;

private:
    std::function<void()> callback_;
};

/// Calls a function once with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    /// Calls callback(node) when the action runs; null when callback is empty.
    static CallFuncN* create(std::function<void(Node*)> callback);
    /// Sets the action up; false when callback is empty.
    bool init(std::function<void(Node*)> callback);
    /// A new autoreleased copy calling the same function, not started.
    [[nodiscard]] CallFuncN* clone() const override;
    /// Calls the function with the target.
    void update(float t) override;

private:
    std::function<void(Node*)> callback_;
};

} // namespace stage
