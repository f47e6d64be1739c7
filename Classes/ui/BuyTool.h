#pragma once
// The skill purchase dialog: three packs of one skill for coins. When the coins fall short it steps
// aside for the free-coins dialog and comes back when that one closes or coins are credited.

#include "ui/DialogLayer.h"

/// The skill purchase dialog: three packs of one skill for coins.
class BuyTool : public DialogLayer {
public:
    /// Tag of the close button.
    static constexpr int kCloseTag = 20011;
    /// Tags of the buy buttons of packs 1-3.
    static constexpr int kBuyTag = 20012;
    /// Tag of the button that opens the free-coins dialog.
    static constexpr int kCoinsTag = 1982;

    /// A new BuyTool for the skill GlobalData's buy skill type names; null when its layout cannot
    /// be loaded.
    static BuyTool* create();
    bool init() override;

    /// Shows the packs and prices of the skill on sale, the coins, and which packs they pay for.
    void refreshBubbleShow();
    void refreshShow() override { refreshBubbleShow(); }
    /// Buys pack n (1-3): true when bought (or n < 1), false when the coins fall short, in which
    /// case the dialog steps aside for a free-coins dialog.
    bool sureBuy(int pack);
    /// Steps aside: hides the layout (after "Remove") while another dialog is open over it.
    void setLayerHade();
    /// Comes back: shows the layout again, refreshed, and plays "Add".
    void setLayerShow();
    /// Makes the dialog's buttons touchable or not.
    void setAllWidgetTouchEable(bool on) { setButtonsTouchable(on); }
    /// Removes the dialog.
    void closelayer(stage::Ref* sender);

    /// Whether a pack was bought (the dialog then takes no more touches).
    bool getIsBought() const { return bought_; }
    /// Whether the dialog has stepped aside.
    bool getIsStepAside() const { return stepAside_; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

protected:
    void onButtonReleased(stage::Widget* button, int tag) override;

private:
    void showLayout(bool shown);
    void addFreeCoins(int zOrder);

    int skill_ = 0;
    int owned_ = 0;
    bool bought_ = false;
    bool stepAside_ = false;
};
