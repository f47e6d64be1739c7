// Every bubble cut off from the field ends in a jar. With a furball in each of the six slots the
// bottom field is at its most crowded: a bubble can bounce between furballs for a while, but it
// must never come to rest on a rim, between two rims or between a rim and a furball, where it
// would stay on screen for the rest of the level.

#include "board/PhysicsUnits.h"
#include "field/DownBubbleLayer.h"
#include "stage/RefPtr.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using board_test::BoardHarness;
using board_test::LevelBuilder;

namespace {

// Long enough for the bounciest path among the furballs seen from these heights (about 9 s).
constexpr int kSecondsToReachAJar = 12;
// Heights the drops start from in turn: just above the furballs up to the middle of the screen.
constexpr float kDropHeights[] = {450.0f, 650.0f, 850.0f};
constexpr float kBubbleRadius = 32.0f;

struct Drop {
    stage::RefPtr<Bubble> bubble;
    stage::Vec2 from;
};

std::string describe(const Drop& drop, const char* what) {
    const stage::Vec2 at = toDesign(drop.bubble->GetBody()->GetPosition());
    std::ostringstream text;
    text << "dropped at (" << drop.from.x << ", " << drop.from.y << "), " << what << " at (" << at.x << ", "
         << at.y << ")";
    return text.str();
}

class FallingBubblesReachJarsTest : public ::testing::TestWithParam<long> {};

TEST_P(FallingBubblesReachJarsTest, EveryCutOffBubbleEndsInAJarPastFurballsInEverySlot) {
    BoardHarness h;
    ASSERT_TRUE(h.open(LevelBuilder().fill(0, 5, "hong").shots({"hong"})));
    ASSERT_TRUE(h.untilPlayable());
    DownBubbleLayer* bottom = h.board->getDownLayer();
    ASSERT_TRUE(bottom);
    for (int slot = 0; slot < 6; ++slot) {
        bottom->addMaoQiu();
    }
    for (int slot = 0; slot < 6; ++slot) {
        ASSERT_TRUE(bottom->getMaoQiu(slot)) << "slot " << slot;
    }

    // Each hanging bubble is moved to its drop point and let go by the rules as a cut-off
    // bubble is, with its random push; the drops cover the playing area wall to wall.
    srand48(GetParam());
    const std::vector<Bubble*> hanging = h.board->grid().bubbles();
    ASSERT_GT(hanging.size(), 60u);
    const float width = h.board->getPlayAreaWidth();
    std::vector<Drop> drops;
    for (std::size_t i = 0; i < hanging.size(); ++i) {
        Bubble* b = hanging[i];
        const float share = static_cast<float>(i) / static_cast<float>(hanging.size() - 1);
        const stage::Vec2 from{kBubbleRadius + share * (width - 2 * kBubbleRadius),
                               kDropHeights[i % std::size(kDropHeights)]};
        drops.push_back({stage::RefPtr<Bubble>(b), from});
        b->GetBody()->SetTransform(toMeters(from), 0.0f);
        h.board->getRuleLogic()->FallBubble({RowCol{b->getRowIndex(), b->getColumnIndex()}});
        ASSERT_TRUE(b->getIsfall());
    }

    // A falling bubble whose body falls asleep has come to rest outside every jar.
    std::vector<std::string> resting;
    for (int frame = 0; frame < kSecondsToReachAJar * 60; ++frame) {
        h.frames(1);
        for (Drop& drop : drops) {
            if (drop.bubble && drop.bubble->GetBody() && !drop.bubble->GetBody()->IsAwake()) {
                resting.push_back(describe(drop, "came to rest"));
                drop.bubble = nullptr;
            }
        }
    }
    for (const std::string& r : resting) {
        ADD_FAILURE() << r;
    }
    for (const Drop& drop : drops) {
        if (drop.bubble && drop.bubble->GetBody()) {
            ADD_FAILURE() << describe(drop, "still in the field after the time a jar takes");
        }
    }
    if (!HasFailure()) {
        // Taken out by a jar mouth each, with the jar's sound, and gone from the board.
        EXPECT_EQ(h.recorder.cue("b_drop_green"), static_cast<int>(drops.size()));
        for (const Drop& drop : drops) {
            EXPECT_EQ(drop.bubble->getParent(), nullptr);
        }
    }
}

// Three sets of random pushes, each on a fresh board.
INSTANTIATE_TEST_SUITE_P(Pushes, FallingBubblesReachJarsTest, ::testing::Values(7L, 8L, 9L));

} // namespace
