#include "app/GlThreadCalls.h"

#include <iterator>
#include <utility>

void GlThreadCalls::post(std::function<void()> call) {
    bool drainFirst = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (glThread_ != std::this_thread::get_id()) {
            pending_.push_back(std::move(call));
            return;
        }
        // A call made by a kept call as it runs (a host that answers at once) goes in its place.
        drainFirst = !draining_;
    }
    if (drainFirst) {
        runPending();
        if (!onGlThread()) { // a kept call shut the game down: this one waits for the next start
            std::lock_guard<std::mutex> lock(mutex_);
            pending_.push_back(std::move(call));
            return;
        }
    }
    call();
}

void GlThreadCalls::start() {
    std::lock_guard<std::mutex> lock(mutex_);
    glThread_ = std::this_thread::get_id();
}

void GlThreadCalls::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    glThread_ = std::thread::id();
}

bool GlThreadCalls::onGlThread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return glThread_ == std::this_thread::get_id();
}

void GlThreadCalls::runPending() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (glThread_ != std::this_thread::get_id() || draining_) {
            return;
        }
        calls.swap(pending_);
        draining_ = true;
    }
    std::size_t next = 0;
    while (next < calls.size()) {
        calls[next++]();
        std::lock_guard<std::mutex> lock(mutex_);
        if (glThread_ != std::this_thread::get_id()) {
            // The call shut the game down: the rest wait, ahead of what came meanwhile, for the
            // next start rather than reach a game that is gone.
            pending_.insert(pending_.begin(),
                            std::make_move_iterator(calls.begin() + static_cast<long>(next)),
                            std::make_move_iterator(calls.end()));
            break;
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    draining_ = false;
}

std::size_t GlThreadCalls::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}
