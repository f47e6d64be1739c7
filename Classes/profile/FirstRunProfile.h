#pragma once
// The first-run set-up of the profile: the values a new player starts with. It only fills in what
// the store does not hold yet, so a first-run flag that was lost or stored with another type never
// costs a player the coins, stars or levels already stored.

#include <functional>
#include <utility>
#include <vector>

class UserData;

/// What a new profile starts with (the map's point count is the start-up's own: it only ever
/// raises the stored one).
struct FirstRunProfile {
    int levelPoints = 0;                     ///< score and stars 0 for levels 0 to levelPoints
    int coins = 0;                           ///< the starting coins
    std::vector<std::pair<int, int>> skills; ///< (skill number, starting count), later ones win
    int unlockedLevel = 1;                   ///< the highest playable level
};

/// Stores each value of start that the profile does not hold yet, calls switchOn with the key of
/// each sound switch ("SOUND_ON", "MUSIC_ON") that is missing, and marks the set-up done. When the
/// store already held some of these values, one log line says which were found and kept.
void fillFirstRunProfile(UserData& profile, const FirstRunProfile& start,
                         const std::function<void(const char* switchKey)>& switchOn);
