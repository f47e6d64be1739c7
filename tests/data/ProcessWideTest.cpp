/*
 * Checks a holder that keeps one object per type: get makes it on first use with the function it
 * is given, find only looks, and reset deletes it.
 */
#include "data/ProcessWide.h"

#include <gtest/gtest.h>

namespace {

struct Counted {
    explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
    ~Counted() { --*alive_; }
    int* alive_;
};

TEST(ProcessWideTest, MadeOnceOnFirstUseAndMadeAnewAfterReset) {
    int alive = 0;
    int made = 0;
    auto make = [&] {
        ++made;
        return new Counted(&alive);
    };
    EXPECT_EQ(ProcessWide<Counted>::find(), nullptr);
    Counted* first = ProcessWide<Counted>::get(make);
    EXPECT_EQ(ProcessWide<Counted>::get(make), first);
    EXPECT_EQ(ProcessWide<Counted>::find(), first);
    EXPECT_EQ(made, 1);

    ProcessWide<Counted>::reset();
    EXPECT_EQ(alive, 0) << "reset deletes the object";
    EXPECT_EQ(ProcessWide<Counted>::find(), nullptr);
    ProcessWide<Counted>::get(make);
    EXPECT_EQ(made, 2);
    // Without this the held object would keep a pointer to the local alive after the test ends.
    ProcessWide<Counted>::reset();
    EXPECT_EQ(alive, 0);
}

} // namespace
