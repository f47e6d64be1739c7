#include "board/PopBurst.h"

#include "board/BoardTags.h"
#include "board/Bubble.h"
#include "board/MapLayer.h"
#include "rules/RemoveBubbleLogic.h"
#include "stage/Director.h"
#include "stage/TextureCache.h"
#include "stage/ui/CachedAssets.h"
#include "support/BoardHarness.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using board_test::BoardHarness;
using board_test::LevelBuilder;

namespace {

std::vector<stage::Node*> bursts(const MapLayer& board) {
    std::vector<stage::Node*> found;
    for (stage::Node* child : board.getChildren()) {
        if (child->getTag() == kPopBurstTag) {
            found.push_back(child);
        }
    }
    return found;
}

TEST(PopBurstTest, EachPoppedBubbleBurstsWhereItWasAndTheBurstEndsByItself) {
    BoardHarness h;
    ASSERT_TRUE(h.open(LevelBuilder().row(0, "lan lan lan hong").shots({"hong"})));
    ASSERT_TRUE(h.untilPlayable());
    std::vector<stage::Vec2> cells;
    for (int col = 0; col < 3; ++col) {
        Bubble* b = h.board->grid().bubbleAt(0, col);
        ASSERT_NE(b, nullptr);
        cells.push_back(h.board->getPosByRowAndCol(0, col));
        h.board->getRuleLogic()->removeBubble(b);
    }
    ASSERT_TRUE(h.runUntil([&] { return bursts(*h.board).size() == 3; }, 120));
    for (const stage::Node* burst : bursts(*h.board)) {
        const bool atACell = std::any_of(cells.begin(), cells.end(), [&](const stage::Vec2& c) {
            return std::abs(c.x - burst->getPositionX()) < 0.5f &&
                   std::abs(c.y - burst->getPositionY()) < 0.5f;
        });
        EXPECT_TRUE(atACell) << burst->getPositionX() << ", " << burst->getPositionY();
        EXPECT_GT(burst->getZOrder(), h.board->getBubbleContainer()->getZOrder()) << "over the field";
        EXPECT_EQ(burst->getChildrenCount(), 2u + kPopBurstShards) << "two flashes and the shards";
        for (const stage::Node* piece : burst->getChildren()) {
            if (piece->getColor() != stage::Color3B::white()) {
                EXPECT_EQ(piece->getColor(), popBurstColour("3")) << "tinted with the bubble's blue";
            }
        }
    }
    h.frames(static_cast<int>(kPopBurstSeconds * 60.0f) + 2);
    EXPECT_TRUE(bursts(*h.board).empty()) << "the bursts have gone";
}

// Decoding the two pictures inside the frame of a level's first pop made that frame the slowest.
TEST(PopBurstTest, TheBoardHasThePicturesReadyBeforeTheFirstPop) {
    stage::purgeCachedAssets(); // as the screen before the level does on its way out
    BoardHarness h;
    ASSERT_TRUE(h.open(LevelBuilder().row(0, "lan lan lan hong").shots({"hong"})));
    const stage::TextureCache& cache = stage::Director::getInstance().getTextureCache();
    EXPECT_NE(cache.getTextureForKey("Effect/pop_flash.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("Effect/pop_shard.png"), nullptr);
}

TEST(PopBurstTest, ColoursFollowTheBubblesColourNumber) {
    struct Case {
        const char* number;
        stage::Color3B colour;
    };
    const stage::Color3B warmWhite = popBurstColour("");
    for (const Case& c :
         {Case{"1", {255, 96, 84}}, Case{"3", {90, 176, 255}}, Case{"6", {255, 170, 80}},
          Case{"0", warmWhite}, Case{"7", warmWhite}, Case{"12", warmWhite}, Case{"x", warmWhite}}) {
        EXPECT_EQ(popBurstColour(c.number), c.colour) << c.number;
    }
    EXPECT_NE(warmWhite, popBurstColour("1"));
}

} // namespace
