#pragma once
// The state screens and dialogs share during a run: chosen skills, the last result, gift shots,
// layout values, and caches of the coins and skill counts. Creating it performs the start-up data
// set-up (configuration, level files, level points, and the profile's first run). It also credits
// the coin packs the host reports as bought.

#include "data/PendingLevelStart.h"
#include "stage/Director.h"

#include <array>
#include <string>
#include <vector>

/// A cached skill count.
struct USER_SKILL {
    int count = 0; ///< owned count
    int skill = 0; ///< skill number
};

/// Score and stars of the level just ended.
struct GainedScoreAndStars {
    int score = 0;
    int stars = 0;
};

/// The process-wide shared state.
class GlobalData {
public:
    /// The shared state, created on first use; creating it runs the start-up set-up.
    static GlobalData* sharedGlobalData();
    /// Deletes the shared state; the next use creates it and runs the set-up again.
    static void destroyInstance();

    /// Extra shots won in the gift box for the current level and not yet taken by its start; 0
    /// when the box drew them for another level.
    int getGiftBubbleNum() const;
    /// The gift box drew shots for the current level (0: none, or taken by the level's start).
    void setGiftBubbleNum(int shots);
    /// Whether the gift box may appear on the map.
    bool getGiftShow() const { return giftShow_; }
    /// Sets whether the gift box may appear on the map.
    void setGiftShow(bool show) { giftShow_ = show; }
    /// Where the loading scene goes: true the level map, false a level.
    bool getGiftOrGame() const { return giftOrGame_; }
    /// Sets where the loading scene goes.
    void setGiftOrGame(bool toMap) { giftOrGame_ = toMap; }
    /// Whether a video was requested to resurrect the level.
    bool getfreeFuhuo() const { return freeFuhuo_; }
    /// Marks (or clears) a requested resurrection video.
    void setfreeFuhuo(bool requested) { freeFuhuo_ = requested; }
    /// How often the result dialog has been entered.
    int getGameResut() const { return gameResult_; }
    /// Sets the result dialog count.
    void setGameResut(int count) { gameResult_ = count; }
    /// Path of the level-point table.
    const std::string& getLevelPointFilePath() const { return levelPointFilePath_; }
    /// The resolution policy chosen at start-up (fixed width until then).
    stage::ResolutionPolicy getResolutionPolicy() const { return resolutionPolicy_; }
    /// Sets the resolution policy chosen at start-up.
    void setResolutionPolicy(stage::ResolutionPolicy policy) { resolutionPolicy_ = policy; }
    /// The skill whose purchase dialog is open.
    int getBuySkillType() const { return buySkillType_; }
    /// Sets the skill whose purchase dialog is open.
    void setBuySkillType(int skill) { buySkillType_ = skill; }
    /// Hands over the pre-level skills chosen in the level start dialog; nothing leaves the stock
    /// until a level starts and takes them (getSlectedUiSkill).
    void setSlectedUiSkill(bool first, bool second, bool third) {
        levelStart_.chooseSkills({first, second, third});
    }
    /// A level starts: one of each chosen pre-level skill leaves the stock now, and the choice is
    /// returned and cleared, so it applies to this attempt only.
    [[nodiscard]] std::array<bool, 3> getSlectedUiSkill();
    /// A way out of the level start dialog or the gift box that starts no level: the chosen
    /// skills stay in stock and the gift shots go with their box.
    void dropLevelStart() { levelStart_.drop(); }
    /// Stores the score and stars of the level just ended.
    void setCurrentGainScoreandStar(int score, int stars) { gained_ = {score, stars}; }
    /// The score and stars of the level just ended.
    GainedScoreAndStars getCurrentGainScoreandStar() const { return gained_; }
    /// Whether the last level was won.
    bool getGameWin() const { return gameWin_; }
    /// Sets whether the last level was won.
    void setGameWin(bool won) { gameWin_ = won; }
    /// Width of the playing area in design units.
    float getPlayAreaWidth() const { return playAreaWidth_; }
    /// Sets the width of the playing area.
    void setPlayAreaWidth(float width) { playAreaWidth_ = width; }
    /// Whether the fixed-height layout with side bars is used.
    bool getIsSideBar() const { return isSideBar_; }
    /// Sets whether the side-bar layout is used.
    void setIsSideBar(bool sideBars) { isSideBar_ = sideBars; }

    /// Coins owned: the cached balance when above 0, else read again from the profile.
    int GetUserGold();
    /// Stores the coins in the profile and caches what the profile then holds.
    void SetUserGold(int coins);
    /// Adds coins to the balance, saturating at the int range rather than wrapping: the one way
    /// every reward and purchase credits coins. A negative amount takes coins, also saturating.
    void CreditUserGold(int coins);
    /// Owned count of skill, from the cache once read.
    int GetXXSkillNum(int skill);
    /// Stores the owned count of skill in the profile and the cache.
    void SetXXSkillNum(int skill, int count);

    /// Credits the coin pack of a store product id ("quellmoor.coins1" ... "quellmoor.coins5"):
    /// adds its coins, tells the screens, plays "buy" and reports it. False (and one log line) for
    /// any other id or a pack the configuration lacks.
    [[nodiscard]] bool ShopSuccess(const std::string& productId);

private:
    GlobalData() = default;
    void startUp();
    USER_SKILL* cachedSkill(int skill);

    PendingLevelStart levelStart_;
    bool giftShow_ = false;
    bool giftOrGame_ = false;
    bool freeFuhuo_ = false;
    int gameResult_ = 0;
    std::string levelPointFilePath_ = "CSV/Point.csv";
    stage::ResolutionPolicy resolutionPolicy_ = stage::ResolutionPolicy::FixedWidth;
    int buySkillType_ = 0;
    GainedScoreAndStars gained_;
    bool gameWin_ = false;
    int coinCache_ = -1;
    std::vector<USER_SKILL> skillCache_;
    float playAreaWidth_ = 720;
    bool isSideBar_ = false;
};
