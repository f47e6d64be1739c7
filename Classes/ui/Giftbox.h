#pragma once
// The lucky gift box shown before a level: a chest the player taps for extra shots for the level
// (one, three or five), drawn at random with odds that shift away from a single shot with every
// gift drawn in the run, then a button that starts the level and one that closes the box. The shots
// belong to the level the box opened for: they wait for its start and go with the box otherwise.

#include "ui/DialogLayer.h"

namespace stage {
class Armature;
class Node;
} // namespace stage

/// Button tags of the gift box.
enum GiftboxTag {
    kGiftboxCloseTag = 99,
    kGiftboxPlayTag = 100,
};

/// The tag of the chest's holder in the gift box, and of the prize inside it.
constexpr int kGiftboxGiftTag = 888;

/// The extra shots one gift gives, from a uniform number u in [0, 1) and the gifts drawn before it
/// in the run: r = floor(u * 99); below 20 - 5 * giftsBefore one shot, below 80 - 5 * giftsBefore
/// (60 once the first threshold is gone) three, otherwise five.
int drawGiftShots(double u, int giftsBefore);

/// The lucky gift box shown before a level: a chest that gives extra shots.
class Giftbox : public DialogLayer {
public:
    /// A new Giftbox; null when its layout cannot be loaded.
    static Giftbox* create();
    bool init() override;
    /// Completes a gift whose animation the closing box cut short, so that later boxes open; a box
    /// that leaves without starting its level drops what waited for it (the chosen skills stay in
    /// stock, the gift shots go).
    void onExit() override;

    /// Opens the chest: draws a gift unless one is being shown (Can_click_refresh false).
    void openChest();
    /// The chest's holder (tag 888): the chest, the prize and their effects live in it.
    stage::Node* getChestHolder() const { return holder_; }

    /// Gifts drawn since the process started.
    static int click_time;
    /// False while a gift's animation runs: the chest cannot be opened again until it is over.
    static bool Can_click_refresh;

protected:
    void onButtonReleased(stage::Widget* button, int tag) override;
    /// The chest appears with the panel that the opening action brought in.
    void onOpened() override;

private:
    void addChest();
    void showGift(int shots);
    void finishGift();

    stage::Node* holder_ = nullptr; // a child
    bool giftRunning_ = false;      // this box cleared Can_click_refresh and has not restored it
    bool levelStarted_ = false;     // Play's "Remove" is over: the level's loading scene runs
};
