/*
 * Checks how physics contacts are sorted into queues by putting bubbles against chosen targets and
 * reading back the queues and the bubbles' flags. A test places a shot with shotAt(), usually at
 * the spot given by under(), turns it into a booster if needed, and then calls step(). That steps
 * the Box2D world directly and not through the harness's frames, so the queues can be read as the
 * listener left them. Contacts are compared by fixture pointer, which ties the queue checks to the
 * bodies of the bubbles involved.
 */
#include "board/PhysicsUnits.h"
#include "field/DownBubbleLayer.h"
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

using board_test::BoardHarness;
using board_test::LevelBuilder;

namespace {

class ContactListenerTest : public ::testing::Test {
protected:
    // The launcher's own bubbles are cleared and 30 frames run before the queues are emptied, so
    // that contacts from opening the level don't count. Just these three queues are emptied; tests
    // that expect exactly one Bomb, Rainbow or Fireball entry rely on those queues starting empty.
    void SetUp() override {
        ASSERT_TRUE(h.open(LevelBuilder()
                               .row(0, "lan kongqi heidong baoshi_icon shandian . . lan lan lan lan")
                               .shots({"hong"})));
        ASSERT_TRUE(h.untilPlayable());
        ASSERT_TRUE(h.untilSettled());
        h.board->launcher().clearReadyBubbles();
        h.frames(30);
        for (auto& q : {ContactQueue::General, ContactQueue::Wall, ContactQueue::JarRim}) {
            listener().queue(q).clear();
        }
    }
    ContactListener& listener() { return *h.board->getContactListener(); }
    const std::vector<Contact>& queue(ContactQueue q) { return listener().queue(q); }
    b2World& world() { return *h.board->getWorld(); }
    Bubble* at(int row, int col) { return h.board->grid().bubbleAt(row, col); }

    // A fired shot of key placed at p (board space), moving at velocity (m/s).
    Bubble* shotAt(const stage::Vec2& p, const b2Vec2& velocity = b2Vec2(0, 0),
                   const std::string& key = "hong") {
        // Builds a bubble in the state of one in flight. Cell (-1, -1) marks it as off the grid.
        // The joint made with the launcher anchor has to go before the body is moved, or it would
        // still tie the bubble to the launcher. Body and display node are set separately, since no
        // board frame runs afterwards to bring them together.
        Bubble* b = Bubble::create(BubbleData::SharedBubbleDate()->GetBubbleDateByKey(key), h.board);
        b->initBody(h.board->getWorld(), h.board->getLauncherAnchor(), RowCol{-1, -1}, false, 1);
        h.board->addChild(b, 4999);
        b->removeJoint();
        b->GetBody()->SetTransform(toMeters(p), 0.0f);
        b->GetBody()->SetLinearVelocity(velocity);
        b->getDisplayNode()->setPosition(p);
        b->setIsMoving(true);
        b->setIsShootBubble(true);
        kept_.emplace_back(b);
        return b;
    }
    // Just below a grid bubble, touching it.
    stage::Vec2 under(int row, int col) {
        // Y grows upwards, so a bubble centred at y 1247.5 gets its shot at 1202.5, with the same
        // x.
        const stage::Vec2 p = h.board->getPosByRowAndCol(row, col);
        return {p.x, p.y - 45.0f};
    }
    // One sixtieth of a second with 12 velocity iterations and 1 position iteration; a shot at 20
    // m/s covers a third of a metre in it.
    void step() { world().Step(1.0f / 60.0f, 12, 1); }
    static b2Fixture* fixture(Bubble* b) { return b->GetBody()->GetFixtureList(); }
    bool queued(ContactQueue q, Bubble* a, Bubble* b) {
        for (const Contact& c : queue(q)) {
            // Box2D decides which fixture of a pair is A and which is B, so both orders count as a
            // match.
            if ((c.fixtureA == fixture(a) && c.fixtureB == fixture(b)) ||
                (c.fixtureA == fixture(b) && c.fixtureB == fixture(a))) {
                return true;
            }
        }
        return false;
    }

    BoardHarness h;
    // Keeps shots readable after removeBubble2(). Declared after h, so these references are
    // released before the harness is torn down.
    std::vector<stage::RefPtr<Bubble>> kept_;
};

TEST_F(ContactListenerTest, PlainShotEndsItsFlightAtTheFirstContact) {
    Bubble* shot = shotAt(under(0, 8));
    step();
    EXPECT_TRUE(queued(ContactQueue::General, shot, at(0, 8)));
    EXPECT_TRUE(shot->getIsCollision());
    EXPECT_FALSE(shot->getIsShootBubble());
    EXPECT_FALSE(shot->getIsReadyShow());
    EXPECT_FALSE(shot->getDisplayNode()->isVisible());
    // The attach cell holds the row in width and the column in height. The shot hangs at x 555,
    // halfway between the row 1 centres 522.5 (column 7) and 587.5 (column 8), so either column is
    // right.
    const stage::Size cell = h.board->getAttachCell();
    EXPECT_EQ(cell.width, 1.0f);
    EXPECT_TRUE(cell.height == 7.0f || cell.height == 8.0f);
}

TEST_F(ContactListenerTest, SpecialTargetsGoToTheirOwnQueues) {
    struct Case {
        int col;
        ContactQueue queue;
        bool setsAttachCell;
    };
    const Case cases[] = {
        {1, ContactQueue::Air, false},
        {2, ContactQueue::BlackHole, true},
        {3, ContactQueue::Gem, true},
        {4, ContactQueue::Lightning, false},
    };
    for (const Case& c : cases) {
        // Reset to -1 for each case, so a width of 0 or more can only come from this shot's
        // contact.
        h.board->setAttachCell(stage::Size{-1, -1});
        Bubble* shot = shotAt(under(0, c.col));
        step();
        EXPECT_TRUE(queued(c.queue, shot, at(0, c.col))) << c.col;
        EXPECT_TRUE(queue(ContactQueue::General).empty()) << c.col;
        EXPECT_EQ(h.board->getAttachCell().width >= 0.0f, c.setsAttachCell) << c.col;
        // The shot is taken out so the next column is tested without it.
        shot->removeBubble2();
    }
}

TEST_F(ContactListenerTest, ShotFliesThroughAnAirBubble) {
    Bubble* shot = shotAt(under(0, 1), b2Vec2(0.0f, 20.0f));
    step();
    step();
    EXPECT_GT(shot->GetBody()->GetLinearVelocity().y, 19.0f) << "PreSolve lets it through";
}

TEST_F(ContactListenerTest, ShotStopsDeadAtABlackHole) {
    Bubble* shot = shotAt(under(0, 2), b2Vec2(0.0f, 20.0f));
    step();
    step();
    EXPECT_LT(shot->GetBody()->GetLinearVelocity().Length(), 0.5f);
}

TEST_F(ContactListenerTest, BoostersRouteToTheirQueuesAndTheTopBarToTheGeneralQueue) {
    Bubble* fireball = shotAt(under(0, 8));
    // The kind is changed before the step, because the listener picks the queue when the contact
    // happens.
    fireball->changeToHuoQiu();
    step();
    EXPECT_TRUE(queued(ContactQueue::Fireball, fireball, at(0, 8)));
    EXPECT_FALSE(fireball->getIsCollision()) << "a fireball keeps flying";
    fireball->removeBubble2();

    Bubble* bomb = shotAt(under(0, 9));
    bomb->changeToZhaDan();
    step();
    EXPECT_TRUE(queued(ContactQueue::Bomb, bomb, at(0, 9)));
    bomb->removeBubble2();

    // A bomb at the top bar, away from any bubble, is an ordinary contact.
    const float barY = h.board->getTopBar()->GetPosition().y * kPtmRatio;
    // x 392 lies between the empty columns 5 and 6, centred at 360 and 425; the nearest bubbles,
    // at 295 and 490, are more than 90 away.
    Bubble* high = shotAt({392.0f, barY - 30.0f});
    high->changeToZhaDan();
    step();
    // Removing the first bomb blanked its entry without shrinking the queue, hence one and not
    // zero.
    EXPECT_TRUE(queue(ContactQueue::Bomb).size() == 1u) << "only the earlier bomb contact";
    ASSERT_FALSE(queue(ContactQueue::General).empty());
    EXPECT_TRUE(high->getIsCollision());
}

TEST_F(ContactListenerTest, RainbowBallIsQueuedOnceThenSkipped) {
    Bubble* ball = shotAt(under(0, 9), b2Vec2(0.0f, 5.0f));
    ball->changeToCaiQiu();
    step();
    EXPECT_EQ(queue(ContactQueue::Rainbow).size(), 1u);
    EXPECT_TRUE(ball->getIsSkip());
    // Under column 10 the ball meets a different bubble, and that new contact must leave the count
    // at one.
    ball->GetBody()->SetTransform(toMeters(under(0, 10)), 0.0f);
    step();
    step();
    EXPECT_EQ(queue(ContactQueue::Rainbow).size(), 1u);
}

TEST_F(ContactListenerTest, FireballAtAJarRimIsARimContact) {
    b2Body* rim = nullptr;
    for (b2Body* body = world().GetBodyList(); body; body = body->GetNext()) {
        const stage::Node* node = ContactListener::nodeOf(body);
        if (node && node->getTag() == 50013) {
            rim = body;
        }
    }
    ASSERT_TRUE(rim);
    Bubble* fireball = shotAt(toDesign(rim->GetPosition()));
    fireball->changeToHuoQiu();
    // Somewhere over the gold jar the fireball meets the rim's fixtures.
    for (int dy = -80; dy <= 80 && queue(ContactQueue::JarRim).empty(); dy += 4) {
        // Tries up to 41 heights, from 80 below the rim body's position to 80 above it in steps of
        // 4, and stops at the first rim contact.
        fireball->GetBody()->SetTransform(
            toMeters(toDesign(rim->GetPosition()) + stage::Vec2{0.0f, static_cast<float>(dy)}), 0.0f);
        step();
    }
    EXPECT_FALSE(queue(ContactQueue::JarRim).empty());
    EXPECT_TRUE(queue(ContactQueue::Fireball).empty());
}

TEST_F(ContactListenerTest, ShotAtAWallIsHeard) {
    Bubble* shot = shotAt({705.0f, 500.0f}, b2Vec2(30.0f, 10.0f));
    step();
    step();
    ASSERT_FALSE(queue(ContactQueue::Wall).empty());
    // Unlike queued(), this looks at fixtureB alone, so it also fixes the order in which a wall
    // entry stores its pair.
    EXPECT_EQ(ContactListener::bubbleOf(queue(ContactQueue::Wall).front().fixtureB), shot);
    EXPECT_LT(shot->GetBody()->GetLinearVelocity().x, 0.0f) << "it bounced";
    EXPECT_FALSE(shot->getIsCollision()) << "a wall does not end the flight";
}

TEST_F(ContactListenerTest, FallingBubblesPassThroughEachOtherAndTheField) {
    Bubble* a = shotAt({300.0f, 700.0f});
    Bubble* b = shotAt({300.0f, 700.0f});
    a->setRowColIndex(20, 0); // cut-off grid bubbles keep their cell
    b->setRowColIndex(20, 1);
    a->fallBubble2();
    b->fallBubble2();
    const b2Filter filter = fixture(a)->GetFilterData();
    EXPECT_EQ(filter.categoryBits, 0x0004);
    // 0xFFFD is every bit except 0x0002, the hanging bubbles' category. It still includes 0x0004,
    // so the mask alone would let two falling bubbles collide; that pair has to be switched off
    // contact by contact, as the loop below checks.
    EXPECT_EQ(filter.maskBits, 0xFFFD);
    step();
    for (b2ContactEdge* e = a->GetBody()->GetContactList(); e; e = e->next) {
        if (e->other == b->GetBody()) {
            EXPECT_FALSE(e->contact->IsEnabled());
        }
    }
    // Hanging bubbles are category 2, which a falling bubble's mask leaves out.
    EXPECT_EQ(fixture(at(0, 8))->GetFilterData().categoryBits & filter.maskBits, 0);
}

TEST_F(ContactListenerTest, EndContactDropsOnlyItsOwnEntry) {
    Bubble* shot = shotAt(under(0, 8));
    step();
    ASSERT_EQ(queue(ContactQueue::General).size(), 1u);
    // A second entry for another pair, and the same pair once more.
    listener().queue(ContactQueue::General).push_back(Contact{fixture(at(0, 9)), fixture(at(0, 10))});
    listener().queue(ContactQueue::General).push_back(queue(ContactQueue::General).front());
    // Moving the shot away ends its contact. The queue goes from shot pair, other pair, shot pair
    // to other pair, shot pair: one entry is dropped per ended contact, even when a duplicate is
    // present.
    shot->GetBody()->SetTransform(b2Vec2(11.0f, 20.0f), 0.0f);
    step();
    ASSERT_EQ(queue(ContactQueue::General).size(), 2u) << "the first matching entry went";
    EXPECT_EQ(queue(ContactQueue::General)[0].fixtureA, fixture(at(0, 9)));
}

TEST_F(ContactListenerTest, DestroyedBodiesLeaveBlankEntries) {
    Bubble* shot = shotAt(under(0, 8));
    shot->changeToHuoQiu();
    step();
    ASSERT_EQ(queue(ContactQueue::Fireball).size(), 1u);
    shot->removeBubble2();
    ASSERT_EQ(queue(ContactQueue::Fireball).size(), 1u);
    // The entry keeps its place but no longer refers to live fixtures, so code that walks a queue
    // must ask isLive() before it touches them.
    EXPECT_FALSE(queue(ContactQueue::Fireball).front().isLive());
}

} // namespace
