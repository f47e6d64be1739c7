#pragma once
// The level in play as the board sees it: what the bubbles, the rules, the scrolling and the bottom
// field report, and the few counters they ask about. The level controller implements it; tests
// put a recorder in its place.

#include "stage/Geometry.h"

class Bubble;
class MaoQiu;

/// Reports and queries from the board to the level controller.
class BoardDelegate {
public:
    virtual ~BoardDelegate() = default;

    // Shots.
    /// n shots left the launcher (0 refreshes the counter only).
    virtual void reduceBubble(int n) = 0;
    /// Shots left.
    virtual int getLaveBubbleNum() const = 0;
    /// The removals have counted enough goal objects: no more firing.
    virtual bool isGameWin() const = 0;
    /// Shots left, as the swap checks them.
    virtual int getBallNumber() const = 0;
    /// Goal objects landed so far.
    virtual int getGainGoalNum() const = 0;
    /// Goal objects needed.
    virtual int getGoalNumber() const = 0;
    /// The size of the head-up panel at the top, which the field must stay below.
    virtual stage::Size getUpPannelSize() const = 0;

    // Scores and goals.
    /// A bubble's removal started (goal counting).
    virtual void sureRemoveBubble(Bubble* bubble) = 0;
    /// A popped bubble is worth points at position (board layer space).
    virtual void addBubbleScore(int points, const stage::Vec2& position, Bubble* bubble) = 0;
    /// A jar or a furball is worth points at position, without multipliers.
    virtual void addBigBubbleScore(int points, const stage::Vec2& position) = 0;
    /// A bubble's removal animation reached a frame event (goal flights start here).
    virtual void showRemoveBubble(Bubble* bubble) = 0;
    /// A shot attached on a cell that holds a bottom item.
    virtual void popStarNumber() = 0;
    /// The combo count after a match step.
    virtual void gameComb(int combo) = 0;
    /// The board came to rest after the last shot or the bonus throws.
    virtual void gameOver() = 0;
    /// The bottom field exists now: the furball skill may place its furballs. True when it did.
    virtual bool useMaoQiuBubbleTool() = 0;

    // Sound cues: each plays its effect.
    /// The level is complete.
    virtual void musicComplete() = 0;
    /// A plain or air bubble popped.
    virtual void musicBubbleRemove() = 0;
    /// A shot attached without popping anything.
    virtual void musicShotNotRemove() = 0;
    /// A bubble dropped into a jar.
    virtual void musicBubbleDownToBucket() = 0;
    /// A remaining shot was thrown as a bonus.
    virtual void musicShotLaveBubble() = 0;
    /// A gem broke.
    virtual void musicGemBreak() = 0;
    /// A stone broke.
    virtual void musicRockRemove() = 0;
    /// A lightning bubble went off.
    virtual void musicLightBubbleSpark() = 0;
    /// The completion sequence cleared the top row.
    virtual void musicFireEndBubbleSpark() = 0;
    /// A black hole broke.
    virtual void musicBlackHoleBlast() = 0;
    /// A falling bubble hit furball.
    virtual void musicCollideMao(MaoQiu* furball) = 0;
    /// Bubbles hit a jar rim this frame.
    virtual void musicCollodeBucket() = 0;
    /// A bomb went off.
    virtual void musicBombExplode() = 0;
    /// A fireball burned out.
    virtual void musicFlameBubble() = 0;
    /// Bubbles hit a side wall this frame.
    virtual void musicBubbleHitWall() = 0;
    /// The two ready bubbles swap.
    virtual void musicSwitchBubble() = 0;
    /// A red furball was taken away.
    virtual void musicMaoRemove() = 0;
    /// A black hole swallowed a shot.
    virtual void musicBubbleDropInBlackHole() = 0;
};

/// A delegate that hears nothing and answers "no shots, nothing won": the board's stand-in until
/// the level controller is attached.
BoardDelegate& silentBoardDelegate();
