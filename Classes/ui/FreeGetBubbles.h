#pragma once
// The out-of-shots offer: three more shots for a rewarded video or for 10 coins, a way to more
// coins, or giving up to the result dialog.

#include "level/LevelDialogs.h"
#include "ui/DialogLayer.h"

/// Tag of the free-coins dialog the offer opens inside the level controller.
constexpr int kOfferFreeCoinsTag = 1111;
/// Coins the offer's extra shots cost.
constexpr int kOfferShotsPrice = 10;

/// The out-of-shots offer.
class FreeGetBubbles : public DialogLayer {
public:
    /// A new FreeGetBubbles; null when its layout cannot be loaded.
    static FreeGetBubbles* create();
    bool init() override;
    /// Shows the balance and enables the buttons as the balance and the host allow.
    void refreshShow() override;
    /// Leaving the level ends any pending free-resurrection request.
    void onExit() override;

protected:
    void onButtonReleased(stage::Widget* button, int tag) override;

private:
    void giveUp();
    void buyShots();
    void getMoreCoins();
    void showAgain();

    bool gaveUp_ = false;
};
