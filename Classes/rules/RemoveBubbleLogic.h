#pragma once
// The rules of the board, applied once per frame right after the physics step: the contact queues
// are drained in a fixed order (air, gem, lightning, black hole, attach, fireball, bomb, rainbow,
// then jars, furballs and sounds), a shot that touched the field becomes a grid bubble, groups of
// three pop one after another, and whatever no longer hangs from row 0 leaves the grid. The end of a
// level is run here too: the completion sequence and the wait for the board to come to rest.

#include "board/RowCol.h"
#include "data/BubbleData.h"
#include "stage/Node.h"
#include "stage/RefPtr.h"
#include "stage/armature/Armature.h"

#include <box2d/box2d.h>
#include <vector>

class Bubble;
class ContactListener;
class MapLayer;

/// The rule logic of a board; a child of the board so that its timers run with it.
class RemoveBubbleLogic : public stage::Node {
public:
    static RemoveBubbleLogic* create(MapLayer* map);
    using Node::init;
    virtual bool Init(MapLayer* map);

    /// The per-frame rule step.
    void update(float dt) override;

    /// The bubble whose display node is the user data of fixture's body, or null.
    Bubble* getBubbleByFixture(b2Fixture* fixture);
    /// A new grid bubble of type data hanging at cell (the lightning next to it goes off).
    Bubble* fixationNewBubble(const BUBBLE_DATA& data, RowCol cell);
    /// The cells of the group of start's key that start's cell belongs to, start first, breadth first.
    std::vector<RowCol> findSameBubble(Bubble* start);
    /// The group of b when it has three cells or more; empty otherwise.
    std::vector<RowCol> findClearBubble(Bubble* b);
    /// The match step after an attach: pops b's group of three or more (combo up, a furball more) or
    /// counts a miss (combo reset, a furball less); reports the combo either way.
    void execClearBubble(Bubble* b);
    /// Starts the removal of the bubbles on cells, 0.07 s apart in list order.
    void clearBubble(const std::vector<RowCol>& cells);
    /// Empties b's cell, takes it out of the bubble list and starts its removal at once.
    void removeBubble(Bubble* b);
    /// The cells of every bubble no longer linked to row 0 through attached bubbles.
    std::vector<RowCol> checkFallBubble();
    /// Lets the bubbles on cells leave the grid: most fall, some kinds pop in place.
    void FallBubble(const std::vector<RowCol>& cells);

    // Special bubbles.
    /// Pops an air bubble a shot flew through (the shot flies on).
    void disposeKongqiBall();
    /// A shot touched a gem: a same-coloured one bursts with its neighbours, another takes its colour.
    void disposeBubbleGemBall();
    /// A shot touched a lightning bubble: its row is cleared and the shot is gone.
    void disposeShanDianBall();
    /// A shot touched a black hole: swallowed; the third one breaks it. True when one was swallowed.
    bool disposeHeiDongBall();
    /// A fireball pops whatever it flies through, until it meets a gem.
    void disposeBubbleHuoQiuBall();
    /// A bomb removes the bubbles around its cell (gems excepted) and goes off.
    void disposeZhaDanBubbleBall();
    /// A rainbow ball removes the touched bubble's kind from the lowest rows (gems excepted).
    void disposeCaiQiuBubbleBall();
    /// 1 when b is a lightning bubble (its row is then cleared), else 0.
    int checkLightningBall(Bubble* b);
    /// A plain bubble pops: stones next to it break, clouds next to it go.
    void checkRoundBall(Bubble* b);
    /// The clouds around b go.
    void checkRoundYunDuo(Bubble* b);
    /// A bubble attached next to a gem ring: the gem core reacts.
    void checkGroundGem(Bubble* b);
    /// A gem core meets bubble: same colour bursts, another colour is taken.
    void disposeBubbleGemBall(Bubble* gem, Bubble* bubble);

    // The bottom field.
    /// Falling bubbles that reached a jar mouth score and are gone.
    void disposeGatherBall();
    /// The first falling bubble that hit a furball scores.
    void disposeMaoQiuBall();

    // The end of a level.
    /// Starts the completion sequence (once): field cleared, remaining shots thrown as a bonus.
    void completiong();
    /// After the last shot: waits for the board to come to rest, then lets the level decide.
    void checkGameOver();
    /// Empties the launcher: both ready bubbles pop.
    void clerReadyBubble();

    /// Consecutive shots that popped a group.
    int getComboCount() const { return combo_; }
    /// The completion sequence has started.
    bool getIsFinished() const { return finished_; }
    /// The bubble getBubbleByFixture found last.
    Bubble* getLastBubble() const { return lastBubble_; }

private:
    void disposeContactBall();
    void disposeMusic();
    void fallCheck();
    void throwBubble();
    void checkThrowBubbleUpdate();
    void checkGameOverUpdate();
    bool bubblesInMotion() const;
    bool boardBusy() const;
    RowCol attachCell() const;
    Bubble* attachShot(const BUBBLE_DATA& data);
    void attachAndMatch(const BUBBLE_DATA& data);
    void boosterAtTopBar(const BUBBLE_DATA& data, bool rainbow);
    void burstGem(Bubble* gem, Bubble* other);

    Bubble* lastBubble_ = nullptr;
    int combo_ = 0;
    bool finished_ = false;
    MapLayer* map_ = nullptr;
    b2World* world_ = nullptr;
    ContactListener* listener_ = nullptr;
    // The landing flash every attached shot plays, made once while the level opens and held for the
    // attempt: its picture is then read from disk before play, not in the frame the first shot lands.
    stage::RefPtr<stage::Armature> landingFlash_;
};
