/*
 * Keeps the player's counters and switches in the settings store and reads them back tolerantly.
 * Counter getters go through GetValueByKey, which looks at the kind of the stored value before
 * decoding it, and counter setters go through setNumber and SetValueByKey, which encode and flush.
 * The switches and the first-run flag bypass that encoding and are stored as plain flags. Nothing
 * read is cached, so each getter asks the store again; the object itself holds just the current
 * level and the tutorial flag, which are lost when it is destroyed.
 */
#include "profile/UserData.h"

#include "bridge/Analytics.h"
#include "bridge/OpJni.h"
#include "profile/Base64.h"
#include "profile/DecimalText.h"
#include "profile/ProfileKeys.h"
#include "stage/Log.h"
#include "stage/UserDefault.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

// The holder is a function-local static, so it exists before its first use whatever order other
// files' globals are set up in.
std::unique_ptr<UserData>& instance() {
    static std::unique_ptr<UserData> profile;
    return profile;
}

std::string numberedKey(const char* prefix, int number) {
    return prefix + std::to_string(number);
}

void flushStore() {
    // A failure is logged by the store; the values stay in memory and go out with the next flush.
    (void)stage::UserDefault::getInstance().flush();
}

} // namespace

UserData* UserData::sharedUserData() {
    if (!instance()) {
        instance().reset(new UserData());
    }
    return instance().get();
}

// Pointers handed out earlier by sharedUserData dangle after this, so callers must fetch the
// profile again. The new object starts at level 1 again.
void UserData::destroyInstance() {
    instance().reset();
}

// Branches on the stored kind first, because only text is Base64. A stored "MTIw" decodes to "120"
// and gives 120, while an absent key with default "1" gives 1 without any decoding.
int UserData::GetValueByKey(const std::string& key, const std::string& defaultText) {
    stage::UserDefault& store = stage::UserDefault::getInstance();
    const stage::UserDefault::Kind kind = store.getKind(key);
    switch (kind) {
    case stage::UserDefault::Kind::None:
        // The default is plain decimal text, never decoded: only stored values are Base64.
        return leadingDecimalInt(defaultText);
    case stage::UserDefault::Kind::Text:
        break;
    case stage::UserDefault::Kind::Bool:
    case stage::UserDefault::Kind::Integer:
    case stage::UserDefault::Kind::Float:
        return recoverPlainNumber(key, kind);
    }
    // The default replaces only text that decodes to nothing. Text that decodes to something
    // without leading digits gives 0, even when the default is another number.
    std::string decoded = base64DecodePrefix(store.getStringForKey(key, defaultText));
    return leadingDecimalInt(decoded.empty() ? defaultText : decoded);
}

int UserData::recoverPlainNumber(const std::string& key, stage::UserDefault::Kind kind) {
    // A counter written as a plain number or flag (an older build, a hand-edited or moved save)
    // still says what the player has; read as text it would be the default, and the next save
    // would overwrite the progress with it.
    stage::UserDefault& store = stage::UserDefault::getInstance();
    int value = 0;
    if (kind == stage::UserDefault::Kind::Bool) {
        value = store.getBoolForKey(key) ? 1 : 0;
    } else if (kind == stage::UserDefault::Kind::Integer) {
        value = store.getIntegerForKey(key);
    } else {
        // Truncation goes towards zero, so 2.9 gives 2 and -2.9 gives -2. The clamp is done in
        // double, which holds both int limits exactly, and must precede the cast, since casting a
        // number outside the int range is undefined.
        const double number = std::trunc(static_cast<double>(store.getFloatForKey(key)));
        value =
            static_cast<int>(std::clamp(number, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    }
    STAGE_LOG_WARN("profile",
                   "%s: \"%s\" holds a plain %s, not the encoded text of a counter; read as %d and "
                   "stored encoded",
                   store.getFilePath().c_str(), key.c_str(),
                   kind == stage::UserDefault::Kind::Bool ? "flag" : "number", value);
    // Writing the value back as encoded text sends the next read down the normal path, so the
    // warning is not repeated for this key.
    setNumber(key, value);
    return value;
}

// Expects plain decimal text, not text already encoded. Each call flushes, so a caller that sets
// several counters flushes once per counter.
void UserData::SetValueByKey(const std::string& key, const std::string& decimalText) {
    stage::UserDefault::getInstance().setStringForKey(key, base64Encode(decimalText));
    flushStore();
}

void UserData::setNumber(const std::string& key, int value) {
    SetValueByKey(key, std::to_string(value));
}

int UserData::GetUserGold() {
    return GetValueByKey(profile_keys::kUserGold, "0");
}
void UserData::SetUserGold(int coins) {
    setNumber(profile_keys::kUserGold, coins);
}

int UserData::GetXXSkillNum(int skill) {
    return GetValueByKey(numberedKey(profile_keys::kSkillNumPrefix, skill), "0");
}
void UserData::SetXXSkillNum(int skill, int count) {
    setNumber(numberedKey(profile_keys::kSkillNumPrefix, skill), count);
}

int UserData::GetLevelStarNum(int level) {
    return GetValueByKey(numberedKey(profile_keys::kLevelStarPrefix, level), "0");
}
void UserData::SetLevelStarNum(int level, int stars) {
    setNumber(numberedKey(profile_keys::kLevelStarPrefix, level), stars);
}

int UserData::GetLevelScore(int level) {
    return GetValueByKey(numberedKey(profile_keys::kLevelScorePrefix, level), "0");
}

void UserData::SetLevelScore(int level, int score) {
    setNumber(numberedKey(profile_keys::kLevelScorePrefix, level), score);
    // The score just stored may be lower than the one before, but the high score never drops here:
    // with 500 on record, 400 leaves it alone and 600 replaces it.
    if (score >= GetLevelHighScore(level)) {
        setNumber(numberedKey(profile_keys::kLevelHighScorePrefix, level), score);
    }
}

int UserData::GetLevelHighScore(int level) {
    return GetValueByKey(numberedKey(profile_keys::kLevelHighScorePrefix, level), "0");
}

int UserData::GetUnlockLevel() {
    // The default is "1", not "0", so that the first level is playable before anything has been
    // stored.
    return GetValueByKey(profile_keys::kUnlockLevel, "1");
}

// The level is stored without comparing it to the old one, so a lower number also replaces a
// higher one.
void UserData::SetUnlockLevel(int level, bool /*flag*/) {
    setNumber(profile_keys::kUnlockLevel, level);
    OpJni::onEvent("max_unlock_level", "max_unlock_level", level);
    Analytics::setUserLevel(currentLevel_);
}

int UserData::GetDesignLevelNum() {
    return GetValueByKey(profile_keys::kDesignLevelNum, "0");
}
void UserData::SetDesignLevelNum(int count) {
    setNumber(profile_keys::kDesignLevelNum, count);
}

bool UserData::GetLevelDataInited() {
    return stage::UserDefault::getInstance().getBoolForKey(profile_keys::kGameIsInited, false);
}

void UserData::SetLevelDataInited(bool inited) {
    stage::UserDefault::getInstance().setBoolForKey(profile_keys::kGameIsInited, inited);
    // Flushed like the counters: a first-run set-up that is lost would reset the coins next launch.
    flushStore();
}

bool UserData::GetIsSoundOn() {
    return stage::UserDefault::getInstance().getBoolForKey(profile_keys::kSoundOn, true);
}
void UserData::SetIsSoundOn(bool on) {
    setSwitch(profile_keys::kSoundOn, profile_keys::kSoundValue, on);
}

bool UserData::GetIsMusicOn() {
    return stage::UserDefault::getInstance().getBoolForKey(profile_keys::kMusicOn, true);
}
void UserData::SetIsMusicOn(bool on) {
    setSwitch(profile_keys::kMusicOn, profile_keys::kMusicValue, on);
}

// Switching on changes a stored value of exactly 10 to 50; others stay, including a missing one,
// which reads as 0. Switching off leaves the value untouched.
void UserData::setSwitch(const char* switchKey, const char* valueKey, bool on) {
    if (on && GetValueByKey(valueKey, "0") == 10) {
        setNumber(valueKey, 50);
    }
    stage::UserDefault::getInstance().setBoolForKey(switchKey, on);
    flushStore();
}

int UserData::GetSoundValue() {
    return GetValueByKey(profile_keys::kSoundValue, "0");
}
void UserData::SetSoundValue(int value) {
    setNumber(profile_keys::kSoundValue, value);
}

int UserData::GetMusicValue() {
    return GetValueByKey(profile_keys::kMusicValue, "0");
}
void UserData::SetMusicValue(int value) {
    setNumber(profile_keys::kMusicValue, value);
}
