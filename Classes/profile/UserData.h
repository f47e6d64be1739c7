#pragma once
// The player's profile: coins, skill counts, stars and scores per level, the unlocked level and the
// sound switches, kept in the framework's settings store. Counters are stored as the Base64 text of
// their decimal value, the format existing saved games hold. Every write reaches the disk at once
// (a failed write is logged by the store and goes out with its next flush).

#include "stage/UserDefault.h"

#include <string>

/// The process-wide profile.
class UserData {
public:
    /// The profile, created on first use.
    static UserData* sharedUserData();
    /// Deletes the profile object (the stored values stay); the next use creates a new one.
    static void destroyInstance();

    /// The counter under key; an absent key, or a stored text that decodes to nothing, gives the
    /// number in defaultText. A plain number or flag stored there instead is read as what it says
    /// (a flag as 1 or 0, a fraction truncated), with one log line naming the key, and stored
    /// encoded from then on.
    int GetValueByKey(const std::string& key, const std::string& defaultText);
    /// Stores decimalText Base64-encoded under key and flushes the store.
    void SetValueByKey(const std::string& key, const std::string& decimalText);

    /// Coins owned.
    int GetUserGold();
    /// Stores the coins owned.
    void SetUserGold(int coins);
    /// Owned count of skill number skill.
    int GetXXSkillNum(int skill);
    /// Stores the owned count of skill number skill.
    void SetXXSkillNum(int skill, int count);
    /// Best stars (0 to 3) of level.
    int GetLevelStarNum(int level);
    /// Stores the best stars of level.
    void SetLevelStarNum(int level, int stars);
    /// Best score of level.
    int GetLevelScore(int level);
    /// Stores score as level's score, and as its high score unless that is higher already.
    void SetLevelScore(int level, int score);
    /// The highest score ever stored for level.
    int GetLevelHighScore(int level);
    /// The highest playable level (1 in a fresh profile).
    int GetUnlockLevel();
    /// Stores the highest playable level and reports it to analytics; the flag is not used.
    void SetUnlockLevel(int level, bool flag);
    /// Number of level points of the map, as last stored at start-up.
    int GetDesignLevelNum();
    /// Stores the number of level points of the map.
    void SetDesignLevelNum(int count);
    /// Whether the first-run set-up of the profile has been done.
    bool GetLevelDataInited();
    /// Marks the first-run set-up as done (or not).
    void SetLevelDataInited(bool inited);
    /// Background music switch (true in a fresh profile).
    bool GetIsSoundOn();
    /// Stores the music switch; switching on lifts a stored music value of 10 to 50.
    void SetIsSoundOn(bool on);
    /// Sound effects switch (true in a fresh profile).
    bool GetIsMusicOn();
    /// Stores the effects switch; switching on lifts a stored effects value of 10 to 50.
    void SetIsMusicOn(bool on);
    /// The music value counter.
    int GetSoundValue();
    /// Stores the music value counter.
    void SetSoundValue(int value);
    /// The effects value counter.
    int GetMusicValue();
    /// Stores the effects value counter.
    void SetMusicValue(int value);

    /// The level being played or last chosen on the map (not stored; 1 at start).
    int getCurrentLevel() const { return currentLevel_; }
    /// Sets the level being played.
    void setCurrentLevel(int level) { currentLevel_ = level; }
    /// Whether the tutorial overlay has closed (not stored).
    bool getIsYingdaoEnd() const { return isYingdaoEnd_; }
    /// Sets whether the tutorial overlay has closed.
    void setIsYingdaoEnd(bool ended) { isYingdaoEnd_ = ended; }

private:
    UserData() = default;
    void setNumber(const std::string& key, int value);
    int recoverPlainNumber(const std::string& key, stage::UserDefault::Kind kind);
    void setSwitch(const char* switchKey, const char* valueKey, bool on);

    int currentLevel_ = 1;
    bool isYingdaoEnd_ = false;
};
