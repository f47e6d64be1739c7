#pragma once
// The combo displays of a level: number labels inside armatures that show the combo count, and
// effect armatures that play while the combo is at or above their thresholds and idle otherwise.

#include "stage/Geometry.h"

#include <string>
#include <vector>

namespace stage {
class Armature;
class LabelAtlas;
class Node;
} // namespace stage

/// One combo label display (a "ComboFontParam" row).
struct COMBOFONTWITHHIT {
    int threshold = 0;
    stage::Armature* armature = nullptr; ///< null when the armature is missing
    stage::LabelAtlas* label = nullptr;  ///< null when no digit atlas matched
    std::string animationName;
    std::string suffix;
};

/// One combo effect (a "ComboArmParam" row).
struct COMBOARMWITHHIT {
    int threshold = 0;
    bool current = false; ///< plays only when the combo equals the threshold
    stage::Armature* armature = nullptr;
    std::string animationName;
    bool idle = false;  ///< playing its idle movement "add"
    bool shown = false; ///< playing its combo movement
};

/// The size a combo label display is shown at for combo count c, when the first display shows from
/// count first: 1 at first, a tenth more for every count past it, at most 1.8.
[[nodiscard]] float comboBannerScale(int c, int first);

/// Builds the combo displays from the configuration and plays them for a combo count.
class ComboDisplay {
public:
    /// Builds every display; labels go into layer, effects into layer or effects (see the rows).
    /// The rows place them by fractions of the screen; boardDrop (how much lower the board is drawn,
    /// MapLayer::getBoardOrigin) moves them with the board over which they play.
    void build(stage::Node* layer, stage::Node* effects, float boardDrop);
    /// Shows combo count c.
    void show(int c);

    const std::vector<COMBOFONTWITHHIT>& getFonts() const { return fonts_; }
    const std::vector<COMBOARMWITHHIT>& getArms() const { return arms_; }

private:
    void showFont(int c);
    void showArms(int c);

    std::vector<COMBOFONTWITHHIT> fonts_;
    std::vector<COMBOARMWITHHIT> arms_;
};
