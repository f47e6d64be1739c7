/*
 * Fills the gaps of a stored profile with starting values. Each key is looked up just before it
 * would be written: a missing one is filled through UserData or switchOn, a present one is left
 * alone and collected for the log. The state of the flag is read before the first write, and the
 * flag itself is set after the last one.
 */
#include "profile/FirstRunProfile.h"

#include "profile/ProfileKeys.h"
#include "profile/UserData.h"
#include "stage/Log.h"
#include "stage/UserDefault.h"

#include <map>
#include <string>

namespace {

// Keys named in the log line before the rest are only counted.
constexpr std::size_t kKeysNamed = 5;

std::string numbered(const char* prefix, int number) {
    return prefix + std::to_string(number);
}

// What the first-run flag holds, for the log line.
const char* describeFlag(stage::UserDefault& store) {
    if (!store.hasKey(profile_keys::kGameIsInited)) {
        return "is missing";
    }
    // Two reads with opposite defaults: if they differ, the store handed back the default instead
    // of a stored answer.
    const bool read = store.getBoolForKey(profile_keys::kGameIsInited, false);
    if (read != store.getBoolForKey(profile_keys::kGameIsInited, true)) {
        return "holds a value that is not a yes or no";
    }
    return read ? "says done" : "says not done";
}

} // namespace

void fillFirstRunProfile(UserData& profile, const FirstRunProfile& start,
                         const std::function<void(const char* switchKey)>& switchOn) {
    stage::UserDefault& store = stage::UserDefault::getInstance();
    std::vector<std::string> found;
    // True when key is missing (the caller fills it); a stored key is kept and remembered.
    auto missing = [&](const std::string& key) {
        // Each call may add to found, so a key must be tested only once or it would be counted
        // twice.
        if (store.hasKey(key)) {
            found.push_back(key);
            return false;
        }
        return true;
    };
    const char* flag = describeFlag(store);

    // The upper bound is included: levelPoints 2 covers levels 0, 1 and 2, nine keys in all.
    for (int level = 0; level <= start.levelPoints; ++level) {
        for (const char* prefix : {profile_keys::kLevelScorePrefix, profile_keys::kLevelHighScorePrefix,
                                   profile_keys::kLevelStarPrefix}) {
            if (missing(numbered(prefix, level))) {
                // Written key by key because SetLevelScore would also create the high score, which
                // the next test would then take for an old value.
                profile.SetValueByKey(numbered(prefix, level), "0");
            }
        }
    }
    if (missing(profile_keys::kUserGold)) {
        profile.SetUserGold(start.coins);
    }
    // A skill listed twice takes its last count, as long as it was missing before the set-up.
    std::map<int, bool> skillMissing;
    for (const auto& [skill, count] : start.skills) {
        // The first answer is kept because the first write makes the key present. With (3, 1) and
        // (3, 5), a second test would say "stored" and leave 1; this way 5 wins.
        if (skillMissing.find(skill) == skillMissing.end()) {
            skillMissing[skill] = missing(numbered(profile_keys::kSkillNumPrefix, skill));
        }
        if (skillMissing[skill]) {
            profile.SetXXSkillNum(skill, count);
        }
    }
    if (missing(profile_keys::kUnlockLevel)) {
        profile.SetUnlockLevel(start.unlockedLevel, false);
    }
    for (const char* key : {profile_keys::kSoundOn, profile_keys::kMusicOn}) {
        if (missing(key)) {
            // Nothing is stored for the switch here, so switchOn has to do that itself.
            switchOn(key);
        }
    }
    // Set last: a run cut short before this leaves the flag as it was, and a later call fills in
    // only what is still missing.
    profile.SetLevelDataInited(true);

    if (found.empty()) {
        return;
    }
    std::string named;
    for (std::size_t i = 0; i < found.size() && i < kKeysNamed; ++i) {
        named += (i == 0 ? "" : ", ") + found[i];
    }
    // With seven keys found, five are named and the text ends in "and 2 more".
    if (found.size() > kKeysNamed) {
        named += " and " + std::to_string(found.size() - kKeysNamed) + " more";
    }
    STAGE_LOG_WARN(
        "profile",
        "first-run set-up: the flag \"%s\" %s, yet the store holds %zu of the starting values (%s); "
        "those are kept, only the missing ones are filled in",
        profile_keys::kGameIsInited, flag, found.size(), named.c_str());
}
