#pragma once
// The rating prompt at the end of a level: rate the game (after a lost level it then grants the
// extra shots) or decline to the result dialog. Each answer moves the level after which the
// prompt comes again.

#include "ui/DialogLayer.h"

/// The rating prompt at the end of a level.
class FiveBubbleStar : public DialogLayer {
public:
    /// A new FiveBubbleStar; null when its layout cannot be loaded.
    static FiveBubbleStar* create();
    bool init() override;

protected:
    void onButtonReleased(stage::Widget* button, int tag) override;

private:
    void closeToLevel(bool rated);

    bool answered_ = false;
};
