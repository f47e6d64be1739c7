/*
 * Holds a skill choice and a gift draw between screens; takeSkills consumes only the choice, while
 * drop clears both.
 */
#include "data/PendingLevelStart.h"

#include "data/GlobalData.h"

#include <algorithm>

std::array<bool, 3> PendingLevelStart::takeSkills(const std::array<int, 3>& skills, GlobalData& stock) {
    const std::array<bool, 3> chosen = chosen_;
    // Cleared before spending, so a second call returns no skills and takes nothing from the
    // stock.
    chosen_ = {};
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        if (chosen[k]) {
            stock.SetXXSkillNum(skills[k], std::max(0, stock.GetXXSkillNum(skills[k]) - 1));
        }
    }
    return chosen;
}

void PendingLevelStart::drawGiftShots(int level, int shots) {
    giftLevel_ = level;
    giftShots_ = shots;
}

void PendingLevelStart::drop() {
    chosen_ = {};
    giftLevel_ = 0;
    giftShots_ = 0;
}
