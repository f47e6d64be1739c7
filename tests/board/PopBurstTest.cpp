/*
 * Holds the burst shown for a popped bubble to its looks, its place and its lifetime. One test
 * plays a burst next to a model built from standard actions, steps the shared action manager and
 * compares the two piece by piece until both have left the board. The others pop bubbles through
 * the rule logic, look for the two pictures in the texture cache once a level is open, and check
 * the colour chosen for a colour number. Bursts are found by their tag among the board's direct
 * children, so a burst that lost the tag or hung deeper in the tree would go unseen.
 */
#include "board/PopBurst.h"

#include "board/BoardTags.h"
#include "board/Bubble.h"
#include "board/MapLayer.h"
#include "rules/RemoveBubbleLogic.h"
#include "stage/ActionManager.h"
#include "stage/DelayTime.h"
#include "stage/Director.h"
#include "stage/EaseActions.h"
#include "stage/FadeActions.h"
#include "stage/InstantActions.h"
#include "stage/MoveActions.h"
#include "stage/ScaleActions.h"
#include "stage/Sequence.h"
#include "stage/Spawn.h"
#include "stage/Sprite.h"
#include "stage/TextureCache.h"
#include "stage/ui/CachedAssets.h"
#include "support/BoardHarness.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using board_test::BoardHarness;
using board_test::LevelBuilder;

namespace {

// The returned pointers hold no reference. A caller that steps the actions and still wants to read
// a burst afterwards must take a RefPtr first, because the burst removes itself from the board.
std::vector<stage::Node*> bursts(const MapLayer& board) {
    std::vector<stage::Node*> found;
    for (stage::Node* child : board.getChildren()) {
        if (child->getTag() == kPopBurstTag) {
            found.push_back(child);
        }
    }
    return found;
}

// The burst as it was first written, in standard actions: what it must look like in every frame.
stage::Node* referenceBurst(stage::Node* board, const stage::Vec2& position, const stage::Color3B& colour) {
    using namespace stage;
    TextureCache& cache = Director::getInstance().getTextureCache();
    // The model gets no kPopBurstTag, so bursts() does not count it even while it hangs on the
    // same board.
    Node* burst = Node::create();
    burst->setPosition(position);
    board->addChild(burst, kGridBubbleZOrder + 1);
    // Growth and fade run side by side for the same number of seconds, so a flash reaches its full
    // scale at the moment it has faded out. The growth is eased, the fade is not.
    auto flash = [&](const Color3B& tint, float from, float to, float seconds) {
        Sprite* sprite = Sprite::createWithTexture(cache.getTextureForKey("Effect/pop_flash.png"));
        sprite->setColor(tint);
        burst->addChild(sprite);
        sprite->setScale(from);
        sprite->runAction(
            Spawn::create(EaseSineOut::create(ScaleTo::create(seconds, to)), FadeOut::create(seconds)));
    };
    // The order of creation matters, since expectSamePieces pairs children by index: the tinted
    // flash is piece 0, the white one piece 1 and the shards follow from piece 2. The white flash
    // is gone first, after 0.26 * 0.8 = 0.208 seconds.
    flash(colour, 0.7f, 2.0f, 0.26f);
    flash(Color3B::white(), 0.3f, 0.9f, 0.26f * 0.8f);
    const float pi = 3.14159265f;
    for (int i = 0; i < kPopBurstShards; ++i) {
        Sprite* shard = Sprite::createWithTexture(cache.getTextureForKey("Effect/pop_shard.png"));
        shard->setColor(colour);
        burst->addChild(shard);
        // The half step turns the whole ring, so the first shard leaves half a spacing away from
        // the x axis instead of along it. Shards with an even index then fly 62 units and the odd
        // ones 88.
        const float angle = (static_cast<float>(i) + 0.5f) * 2.0f * pi / static_cast<float>(kPopBurstShards);
        const float reach = i % 2 == 0 ? 62.0f : 88.0f;
        shard->setRotation(-angle * 180.0f / pi);
        shard->setScale(1.25f);
        const Vec2 out{std::cos(angle) * reach, std::sin(angle) * reach};
        // The three run in parallel and end together at 0.34 seconds. A shard keeps its opacity
        // for 0.34 * 0.45 = 0.153 seconds and fades over the remaining 0.187.
        shard->runAction(Spawn::create({
            EaseSineOut::create(MoveBy::create(0.34f, out)),
            ScaleTo::create(0.34f, 0.5f),
            Sequence::create(DelayTime::create(0.34f * 0.45f), FadeOut::create(0.34f * 0.55f)),
        }));
    }
    burst->runAction(Sequence::create(DelayTime::create(kPopBurstSeconds), RemoveSelf::create()));
    return burst;
}

// Every piece of a burst is drawn from its position, scales, rotation, opacity and colour.
void expectSamePieces(const stage::Node& burst, const stage::Node& reference, const std::string& when) {
    // The loop indexes both child lists with one counter, so the counts must agree first. A failed
    // ASSERT leaves just this function; the caller has to notice the failure for itself.
    ASSERT_EQ(burst.getChildrenCount(), reference.getChildrenCount()) << when;
    for (std::size_t i = 0; i < burst.getChildrenCount(); ++i) {
        const stage::Node& piece = *burst.getChildren()[i];
        const stage::Node& model = *reference.getChildren()[i];
        const std::string which = when + ", piece " + std::to_string(i);
        // The floats are compared exactly, without a tolerance. A burst that computes the same
        // curve with its operations in another order may differ in the last bit and fail here.
        EXPECT_EQ(piece.getPositionX(), model.getPositionX()) << which;
        EXPECT_EQ(piece.getPositionY(), model.getPositionY()) << which;
        EXPECT_EQ(piece.getScaleX(), model.getScaleX()) << which;
        EXPECT_EQ(piece.getScaleY(), model.getScaleY()) << which;
        EXPECT_EQ(piece.getRotation(), model.getRotation()) << which;
        EXPECT_EQ(piece.getOpacity(), model.getOpacity()) << which;
        EXPECT_EQ(piece.getColor(), model.getColor()) << which;
    }
}

// The burst moves its pieces with one action of its own: frame by frame, at a steady rate and at
// the uneven steps of a window's clock, each piece must be exactly where and as the standard actions
// put it, and the burst must leave in the same frame.
TEST(PopBurstTest, PiecesShowFrameByFrameWhatTheStandardActionsShowed) {
    BoardHarness h;
    ASSERT_TRUE(h.open(LevelBuilder().row(0, "lan lan lan hong").shots({"hong"})));
    ASSERT_TRUE(h.untilPlayable());
    // The manager is stepped directly instead of through the harness, so the test picks the length
    // of a step and one update moves both bursts by the same time.
    stage::ActionManager& actions = stage::Director::getInstance().getActionManager();
    const struct {
        const char* name;
        std::vector<float> steps; // repeated until both bursts have gone
    } clocks[] = {
        {"60 Hz", {1.0f / 60.0f}},
        {"30 Hz", {1.0f / 30.0f}},
        {"uneven", {0.0161f, 0.0203f, 0.0049f, 0.0337f, 0.0166f, 0.0f, 0.0512f}},
    };
    for (const auto& clock : clocks) {
        const stage::Vec2 at{200.0f, 300.0f};
        playPopBurst(h.board, at, popBurstColour("2"));
        const std::vector<stage::Node*> played = bursts(*h.board);
        // A second burst here would mean that the one from the previous clock never left the
        // board.
        ASSERT_EQ(played.size(), 1u) << clock.name;
        // Both nodes are still read after they have removed themselves from the board, so the test
        // holds a reference to each.
        stage::RefPtr<stage::Node> burst(played.front());
        stage::RefPtr<stage::Node> reference(referenceBurst(h.board, at, popBurstColour("2")));
        expectSamePieces(*burst, *reference, std::string(clock.name) + " before the first step");
        // It goes on while either burst is still attached, so one that outlives the other is
        // caught by the check on parents. The limit of 200 steps ends the loop if a burst never
        // leaves.
        for (int frame = 0; frame < 200 && (burst->getParent() || reference->getParent()); ++frame) {
            actions.update(clock.steps[static_cast<std::size_t>(frame) % clock.steps.size()]);
            const std::string when = std::string(clock.name) + " frame " + std::to_string(frame);
            ASSERT_EQ(burst->getParent() != nullptr, reference->getParent() != nullptr) << when << ": gone";
            expectSamePieces(*burst, *reference, when);
            if (::testing::Test::HasFailure()) {
                return; // the first frame that differs says enough
            }
        }
        EXPECT_EQ(burst->getParent(), nullptr) << clock.name << ": the burst ends by itself";
    }
}

// The cell positions are noted before the bubbles are removed, while the board surely still has
// them. All three bursts must then be alive in one and the same frame within the 120 allowed.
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
            // The white flash is skipped here; the remaining pieces carry the tint of the popped
            // bubble.
            if (piece->getColor() != stage::Color3B::white()) {
                EXPECT_EQ(piece->getColor(), popBurstColour("3")) << "tinted with the bubble's blue";
            }
        }
    }
    // The cast drops a part of a frame, and the two extra frames make up for that and for the
    // frame in which the burst is removed.
    h.frames(static_cast<int>(kPopBurstSeconds * 60.0f) + 2);
    EXPECT_TRUE(bursts(*h.board).empty()) << "the bursts have gone";
}

// Decoding the two pictures inside the frame of a level's first pop made that frame the slowest.
TEST(PopBurstTest, TheBoardHasThePicturesReadyBeforeTheFirstPop) {
    // Without the purge, pictures left in the cache by an earlier test could satisfy the checks
    // although this board had loaded nothing.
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
    // The fallback is read from the function itself, so the cases using it prove that odd numbers
    // share one colour, not which colour that is. "0" and "7" lie just outside the numbers 1 to 6,
    // and "12" must not be taken for "1".
    const stage::Color3B warmWhite = popBurstColour("");
    for (const Case& c :
         {Case{"1", {255, 96, 84}}, Case{"3", {90, 176, 255}}, Case{"6", {255, 170, 80}},
          Case{"0", warmWhite}, Case{"7", warmWhite}, Case{"12", warmWhite}, Case{"x", warmWhite}}) {
        EXPECT_EQ(popBurstColour(c.number), c.colour) << c.number;
    }
    EXPECT_NE(warmWhite, popBurstColour("1"));
}

} // namespace
