#pragma once
// Every key the game keeps in the settings store. Existing players' saved games hold exactly these
// names, so they never change. Prefixed keys are followed by a level or skill number
// in decimal ("LEVEL_STAR_3").

namespace profile_keys {

// Counters, stored as the Base64 of their decimal text (UserData).
constexpr const char* kUserGold = "USER_GOLD";
constexpr const char* kSkillNumPrefix = "SKILL_NUM_";
constexpr const char* kLevelStarPrefix = "LEVEL_STAR_";
constexpr const char* kLevelScorePrefix = "LEVEL_SCORE_";
constexpr const char* kLevelHighScorePrefix = "LEVEL_HIGH_SCORE_";
constexpr const char* kUnlockLevel = "UNLOCK_LEVEL";
constexpr const char* kDesignLevelNum = "DESIGN_LEVEL_NUM";
constexpr const char* kSoundValue = "SOUND_VALUE";
constexpr const char* kMusicValue = "MUSIC_VALUE";

// Plain values of the store.
constexpr const char* kGameIsInited = "TheGameIsInited";            // bool: first-run set-up done
constexpr const char* kSoundOn = "SOUND_ON";                        // bool: background music enabled
constexpr const char* kMusicOn = "MUSIC_ON";                        // bool: sound effects enabled
constexpr const char* kFirstTimeValue = "FIRST_TIME_VALUE";         // bool: launch set-up done
constexpr const char* kSoundVolumePercent = "SOUND_VOLUME_PERCENT"; // float
constexpr const char* kMusicVolumePercent = "MUSIC_VOLUME_PERCENT"; // float
constexpr const char* kHaveRate = "HAVE_RATE";                      // bool: the player went to rate
constexpr const char* kHaveRateLevel = "HAVE_RATE_LEVEL";           // int: level after which to ask
constexpr const char* kGameResurrection = "GAME_RESURRECTION";      // int: offers made this attempt

} // namespace profile_keys
