#pragma once
// The launcher's two ready bubbles: the one that fires next (slot 1) and the one waiting behind it
// (slot 2), the refill that moves the waiting bubble up after a shot, and the swap of the two.
// Both bubbles hang on springs from the launcher anchor; their pictures stay pinned to the slots
// while the bodies swing.

#include "stage/RefPtr.h"

class Bubble;
class MapLayer;

/// The launcher state of a board.
class Launcher {
public:
    explicit Launcher(MapLayer& map);
    ~Launcher();

    /// Creates the two ready bubbles (end of the intro, or extra shots granted).
    void initReadyBubble();
    /// Extra shots granted: the bubbles still in the launcher go quietly (no points, no goal) and
    /// two new ready bubbles are made, so that the launcher always holds both.
    void reloadReadyBubbles();
    /// After a shot: the waiting bubble starts moving up; with none the launcher empties.
    void createReadyBubble();
    /// Per frame: finishes the refill once the move is over (re-choosing a type that no longer
    /// occurs near the bottom of the field) and makes the next waiting bubble.
    void upReadyBubble(float dt);
    /// Starts a swap of the two ready bubbles, unless something is moving or waiting.
    void exchangeReadyBubble();
    /// Per frame: drives a swap to its end, or pins the ready pictures to their slots.
    void upExchangeReadyBubble(float dt);
    /// Empties the launcher: both ready bubbles start their removal (level completed).
    void clearReadyBubbles();

    /// The bubble the next release fires, or null when the launcher is empty.
    Bubble* getCurrentShot() const { return currentShot_.get(); }
    Bubble* getLauncherBubble() const { return launcherBubble_.get(); }
    Bubble* getWaitingBubble() const { return waitingBubble_.get(); }
    Bubble* getSwapPartner() const { return swapPartner_.get(); }
    /// A refill or a swap is in progress: touches neither fire nor swap.
    bool getLauncherBusy() const { return launcherBusy_; }
    bool getSwapRunning() const { return swapRunning_; }
    bool getRefillPending() const { return refillPending_; }
    bool getLauncherMoving() const { return launcherMoving_; }
    /// The first two ready bubbles exist.
    bool getIsLauncherReady() const { return launcherReady_; }
    void setIsLauncherReady(bool ready) { launcherReady_ = ready; }

private:
    Bubble* makeReadyBubble(int slot);
    Bubble* makeWaitingBubble();
    void moveToSlot(Bubble* bubble, int slot);
    void finishSwap(Bubble* front, Bubble* back);

    MapLayer& map_;
    bool refillPending_ = false;
    bool swapRunning_ = false;
    bool launcherBusy_ = false;
    stage::RefPtr<Bubble> swapPartner_;
    stage::RefPtr<Bubble> launcherBubble_;
    stage::RefPtr<Bubble> waitingBubble_;
    stage::RefPtr<Bubble> currentShot_;
    bool launcherReady_ = false;
    bool launcherMoving_ = false;
};
