#pragma once
// The dialogs the level controller opens: the skill purchase, pause, rating prompt, out-of-shots
// offer and result dialogs. They are ui's (each on the dialog pattern); ui defines these makers
// (Classes/ui/LevelDialogs.cpp), so that the controller never names a dialog's class.

namespace stage {
class Layer;
class Node;
} // namespace stage

class GameBubbleshooterLayer;

/// Tag of the out-of-shots offer and of the rating prompt inside the level controller.
constexpr int kOutOfShotsOfferTag = 81111;
/// Tag of the result dialog.
constexpr int kResultDialogTag = 7777;

/// A new skill purchase dialog for the skill GlobalData has set; null when it cannot be built.
[[nodiscard]] stage::Layer* makeSkillPurchaseDialog();
/// A new pause dialog over level (it tells level when it closes); null when it cannot be built.
[[nodiscard]] stage::Layer* makePauseDialog(GameBubbleshooterLayer& level);
/// A new rating prompt; null when it cannot be built.
[[nodiscard]] stage::Layer* makeRatingPrompt();
/// A new out-of-shots offer; null when it cannot be built.
[[nodiscard]] stage::Layer* makeOutOfShotsOffer();
/// A new result dialog for the attempt that ended; null when it cannot be built.
[[nodiscard]] stage::Layer* makeResultDialog();
/// Shows the owned coins again on dialog when it is an out-of-shots offer (null: nothing).
void refreshOutOfShotsOffer(stage::Node* dialog);
