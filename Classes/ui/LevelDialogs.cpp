// The makers of level/LevelDialogs.h.

#include "level/LevelDialogs.h"

#include "ui/BuyTool.h"
#include "ui/FiveBubbleStar.h"
#include "ui/FreeGetBubbles.h"
#include "ui/GameBubbleResult.h"
#include "ui/PauseBubbleGame.h"

stage::Layer* makeSkillPurchaseDialog() {
    return BuyTool::create();
}

// A pause dialog that could not be created comes back as null, without being given the level.
stage::Layer* makePauseDialog(GameBubbleshooterLayer& level) {
    PauseBubbleGame* dialog = PauseBubbleGame::create();
    if (dialog) {
        dialog->setGameLayer(&level);
    }
    return dialog;
}

stage::Layer* makeRatingPrompt() {
    return FiveBubbleStar::create();
}

stage::Layer* makeOutOfShotsOffer() {
    return FreeGetBubbles::create();
}

stage::Layer* makeResultDialog() {
    return GameBubbleResult::create();
}

// The cast filters the node: null or a dialog of another type gives null and is ignored, so the
// caller needs no check of its own.
void refreshOutOfShotsOffer(stage::Node* dialog) {
    if (auto* offer = dynamic_cast<FreeGetBubbles*>(dialog)) {
        offer->refreshShow();
    }
}
