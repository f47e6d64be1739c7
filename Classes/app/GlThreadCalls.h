#pragma once
// The host's calls, kept for the one thread that renders. A phone's host calls the library from its
// UI thread, its store's and its videos' threads as well as from its GL thread, and the game has no
// locks: only the GL thread may touch it. A call from any other thread, and any call before the game
// is ready, waits here and runs on the GL thread at the start of its next frame, in the order the
// calls came.

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/// The queue of host calls for the GL thread; every member may be called from any thread.
class GlThreadCalls {
public:
    /// Runs call at once when it comes on the GL thread of a ready game (after the calls kept so
    /// far, so that one thread's calls keep their order); otherwise keeps it for the next frame.
    void post(std::function<void()> call);
    /// The calling thread is the GL thread from now on, and the game is ready for calls.
    void start();
    /// The game is gone: no thread is the GL thread until the next start(); calls wait for it.
    void stop();
    /// True on the GL thread of a ready game.
    [[nodiscard]] bool onGlThread() const;
    /// Runs the kept calls in their order, on the GL thread of a ready game only (elsewhere it does
    /// nothing). Calls posted from other threads while they run wait for the next frame; when one
    /// of them stops the game, the rest wait for the next start.
    void runPending();
    /// The calls kept now.
    [[nodiscard]] std::size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::thread::id glThread_; // a default id (no thread) while the game is not ready
    std::vector<std::function<void()>> pending_;
    bool draining_ = false; // runPending() is running the kept calls
};
