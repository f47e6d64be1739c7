#include "stage/CallFunc.h"

#include <cassert>
#include <utility>

namespace stage {

CallFunc* CallFunc::create(std::function<void()> callback) {
    return createAutoreleased<CallFunc>(std::move(callback));
}

bool CallFunc::init(std::function<void()> callback) {
    assert(callback && "CallFunc needs a function to call");
    callback_ = std::move(callback);
    return static_cast<bool>(callback_);
}

CallFunc* CallFunc::clone() const {
    return create(callback_);
}

// The action stays alive while it runs (the action manager and any enclosing action hold it), so
// the call-back may stop it without pulling the function out from under itself.
void CallFunc::update(float) {
    callback_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    return createAutoreleased<CallFuncN>(std::move(callback));
}

bool CallFuncN::init(std::function<void(Node*)> callback) {
    assert(callback && "CallFuncN needs a function to call");
    callback_ = std::move(callback);
    return static_cast<bool>(callback_);
}

CallFuncN* CallFuncN::clone() const {
    return create(callback_);
}

void CallFuncN::update(float) {
    callback_(target_);
}

} // namespace stage
