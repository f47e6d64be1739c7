#pragma once
// What waits for the next level start: the pre-level skills chosen in the level start dialog and the
// extra shots drawn in the gift box. One rule holds for both: a thing is spent when what it buys
// happens. Choosing a skill takes nothing from the stock and drawing a gift credits nothing; both
// wait here, the level takes them when it starts (the skills leave the stock only then), and every
// way that does not start it drops them: the skills never left the stock, and the shots go with
// the box that drew them.

#include <array>

class GlobalData;

/// The pre-level skills and the gift shots waiting for the next level start.
class PendingLevelStart {
public:
    /// The level start dialog hands over its choice of slots 1-3; nothing leaves the stock yet.
    void chooseSkills(const std::array<bool, 3>& chosen) { chosen_ = chosen; }
    /// The level starts: one of each chosen skill leaves the stock (skill numbers of slots 1-3, as
    /// the configuration's "selectedskill" gives them; a count below 1 is spent from 0, as the
    /// dialog shows it). Returns the choice; nothing is chosen afterwards.
    [[nodiscard]] std::array<bool, 3> takeSkills(const std::array<int, 3>& skills, GlobalData& stock);

    /// The gift box opened for level drew shots (0: none); they replace any drawn before.
    void drawGiftShots(int level, int shots);
    /// The shots drawn for level and still waiting; 0 for any other level.
    int giftShotsFor(int level) const { return level == giftLevel_ ? giftShots_ : 0; }

    /// A way out that starts no level: the choice and the gift shots are dropped.
    void drop();

private:
    std::array<bool, 3> chosen_{};
    int giftLevel_ = 0;
    int giftShots_ = 0;
};
