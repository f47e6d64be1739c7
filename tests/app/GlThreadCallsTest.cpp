/*
 * Pins down the rules of a queue that carries calls to the GL thread, which is the thread that
 * called start(). Calls posted elsewhere, or while the queue is not started, wait in order until
 * that thread runs them; a post on the GL thread first runs what waits. The tests record the order
 * as letters appended to a string.
 */
#include "app/GlThreadCalls.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(GlThreadCallsTest, CallsWaitForTheGlThreadsNextFrameInTheirOrder) {
    GlThreadCalls calls;
    std::string ran;
    calls.post([&] { ran += 'a'; }); // before the start, even on the thread that will render
    std::thread other([&] { calls.post([&] { ran += 'b'; }); });
    // Joining before going on fixes the order of the posts: 'b' is in the queue after 'a' and
    // before 'c'.
    other.join();
    calls.runPending();
    EXPECT_EQ(ran, "") << "nothing runs before the start";

    calls.start();
    std::thread late([&] {
        calls.post([&] { ran += 'c'; });
        calls.runPending(); // not the GL thread: runs nothing
        EXPECT_FALSE(calls.onGlThread());
    });
    late.join();
    // Still empty, so start() by itself runs nothing that was waiting.
    EXPECT_EQ(ran, "");
    EXPECT_EQ(calls.pendingCount(), 3u);
    calls.post([&] { ran += 'd'; }); // on the GL thread: after what waited, at once
    EXPECT_EQ(ran, "abcd");
    EXPECT_EQ(calls.pendingCount(), 0u);
}

TEST(GlThreadCallsTest, ACallThatStopsTheGameLeavesTheRestForTheNextStart) {
    GlThreadCalls calls;
    std::string ran;
    calls.post([&] { ran += 'a'; });
    calls.post([&] {
        ran += 's';
        calls.stop();
    });
    calls.post([&] { ran += 'b'; });
    calls.start();
    // This post sets the queue going: 'a' and 's' run, then the stop holds back 'b' and the 'c'
    // just added, which are the two still pending.
    calls.post([&] { ran += 'c'; });
    EXPECT_EQ(ran, "as") << "nothing reaches a game that has stopped";
    EXPECT_EQ(calls.pendingCount(), 2u);
    calls.start();
    calls.runPending();
    EXPECT_EQ(ran, "asbc");
}

TEST(GlThreadCallsTest, ACallMadeByARunningCallRunsInItsPlace) {
    GlThreadCalls calls;
    std::string ran;
    calls.start();
    std::thread other([&] {
        calls.post([&] {
            ran += 'a';
            // Runs nested inside the outer call, ahead of the waiting 'd'. Had it been queued at
            // the end, the result would be "acdb".
            calls.post([&] { ran += 'b'; }); // the host answered at once, on the GL thread
            ran += 'c';
        });
        calls.post([&] { ran += 'd'; });
    });
    other.join();
    calls.runPending();
    EXPECT_EQ(ran, "abcd");
}

TEST(GlThreadCallsTest, EveryCallFromManyThreadsRunsOnceOnTheGlThread) {
    GlThreadCalls calls;
    calls.start();
    const std::thread::id glThread = std::this_thread::get_id();
    constexpr int kThreads = 4;
    constexpr int kCallsEach = 2000;
    int ran = 0; // no lock: the calls must all run on the GL thread, one after another
    std::atomic<int> offThread{0};
    std::atomic<int> done{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < kCallsEach; ++i) {
                calls.post([&] {
                    ++ran;
                    offThread += std::this_thread::get_id() != glThread;
                });
            }
            ++done;
        });
    }
    // Draining while the workers still post makes the two sides overlap.
    while (done < kThreads) {
        calls.runPending();
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    // Calls posted after the loop's last drain may still wait; with all workers joined, this run
    // takes the remainder and the total must be 4 * 2000 = 8000.
    calls.runPending();
    EXPECT_EQ(ran, kThreads * kCallsEach);
    EXPECT_EQ(offThread, 0);
}

} // namespace
