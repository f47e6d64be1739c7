/*
 * Backs the shared run state: the first request creates it, publishes it and then runs the
 * start-up set-up, which loads the configuration, compares level files with level points and fills
 * a new profile. Afterwards it stands between the screens and the stored profile for coins and
 * skill counts, keeping a cache of both that its setters refresh. A reported purchase is matched
 * to a coin pack, credited through the same coin path and then announced. Code that changes coins
 * or skill counts must go through these setters, because a cached value hides a change made
 * directly in the profile.
 */
#include "data/GlobalData.h"

#include "bridge/OpJni.h"
#include "data/LevelMapData.h"
#include "data/ProcessWide.h"
#include "data/SoundControl.h"
#include "data/UiConfig.h"
#include "profile/FirstRunProfile.h"
#include "profile/ProfileKeys.h"
#include "profile/UserData.h"
#include "stage/Log.h"
#include "stage/NotificationCenter.h"
#include "stage/UserDefault.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

using Shared = ProcessWide<GlobalData>;

struct CoinProduct {
    const char* productId;
    const char* notification;
};

// The position in this table is also the index into the configured coin packs and, plus one, the
// number in the reported event, so the order must match the shop configuration.
constexpr CoinProduct kCoinProducts[] = {
    {"quellmoor.coins1", "shop_099_msg"},  {"quellmoor.coins2", "shop_499_msg"},
    {"quellmoor.coins3", "shop_999_msg"},  {"quellmoor.coins4", "shop_1999_msg"},
    {"quellmoor.coins5", "shop_4999_msg"},
};

} // namespace

GlobalData* GlobalData::sharedGlobalData() {
    if (!Shared::find()) {
        // Published before the set-up runs: the set-up's helpers ask for the shared state too.
        Shared::reset(new GlobalData());
        Shared::find()->startUp();
    }
    return Shared::find();
}

void GlobalData::destroyInstance() {
    Shared::reset();
}

// The configuration is read first because the level file count, starting coins, starting skills
// and debug switch all come from it.
void GlobalData::startUp() {
    UiConfig* config = UiConfig::getInstance();
    // A missing configuration is logged by the reader; the game then runs on the start values.
    (void)config->InitUiConfig("UI/ui_cfg.json");
    const int levelFiles = config->getMaxConfigLevel("Level/Level_%d.json");
    const int levelPoints = static_cast<int>(LevelMapData::ShareLevelMapData()->GetUserLevelData().size());

    UserData* profile = UserData::sharedUserData();
    // The stored level count is only ever raised here; a table with fewer points than the profile
    // knows leaves it alone.
    if (levelPoints > profile->GetDesignLevelNum()) {
        profile->SetDesignLevelNum(levelPoints);
    }
    if (!profile->GetLevelDataInited()) {
        // A new profile is a few hundred values: one write of the settings file, not one each.
        stage::UserDefault::Batch batch;
        FirstRunProfile start;
        start.levelPoints = levelPoints;
        start.coins = config->getInitGold();
        for (const INITSKILL& skill : config->getInitSkills()) {
            start.skills.emplace_back(skill.skillth, skill.num);
        }
        start.unlockedLevel = levelFiles > 0 ? 1 : 0;
        // The sound control reads the switches when it is made, behind the loading picture; making it
        // here would decode every sound and start the music before the first frame.
        fillFirstRunProfile(*profile, start, [profile](const char* switchKey) {
            if (std::string(switchKey) == profile_keys::kSoundOn) {
                profile->SetIsSoundOn(true);
            } else {
                profile->SetIsMusicOn(true);
            }
        });
    }
    if (config->getIsDebug()) {
        // A debug run unlocks only levels that have both a file and a point on the map: 120 files
        // and 100 points give 100.
        profile->SetUnlockLevel(std::min(levelFiles, levelPoints), false);
    }
}

std::array<bool, 3> GlobalData::getSlectedUiSkill() {
    const SKILLTRIPLE& skills = UiConfig::getInstance()->getSelectedSkill();
    return levelStart_.takeSkills({skills.first, skills.second, skills.three}, *this);
}

int GlobalData::getGiftBubbleNum() const {
    return levelStart_.giftShotsFor(UserData::sharedUserData()->getCurrentLevel());
}

void GlobalData::setGiftBubbleNum(int shots) {
    levelStart_.drawGiftShots(UserData::sharedUserData()->getCurrentLevel(), shots);
}

int GlobalData::GetUserGold() {
    // Only a positive balance is trusted from the cache, so a balance of 0 is read again each time.
    if (coinCache_ > 0) {
        return coinCache_;
    }
    coinCache_ = UserData::sharedUserData()->GetUserGold();
    return coinCache_;
}

void GlobalData::SetUserGold(int coins) {
    UserData* profile = UserData::sharedUserData();
    profile->SetUserGold(coins);
    // Reading the value back keeps the cache equal to what the profile reports, even if that
    // differs from the amount passed in.
    coinCache_ = profile->GetUserGold();
}

void GlobalData::CreditUserGold(int coins) {
    // The sum is made in 64 bits so it cannot overflow before the clamp: 2147483600 plus 100 gives
    // 2147483700, which is stored as 2147483647.
    const long long credited = static_cast<long long>(GetUserGold()) + coins;
    SetUserGold(static_cast<int>(std::clamp<long long>(credited, INT_MIN, INT_MAX)));
}

// The returned pointer goes into a vector, so it must not be kept across a push_back that adds
// another skill.
USER_SKILL* GlobalData::cachedSkill(int skill) {
    for (USER_SKILL& entry : skillCache_) {
        if (entry.skill == skill) {
            return &entry;
        }
    }
    return nullptr;
}

int GlobalData::GetXXSkillNum(int skill) {
    if (const USER_SKILL* entry = cachedSkill(skill)) {
        return entry->count;
    }
    const int count = UserData::sharedUserData()->GetXXSkillNum(skill);
    // A count of 0 is cached as well, unlike a coin balance of 0.
    skillCache_.push_back({count, skill});
    return count;
}

void GlobalData::SetXXSkillNum(int skill, int count) {
    UserData* profile = UserData::sharedUserData();
    profile->SetXXSkillNum(skill, count);
    const int stored = profile->GetXXSkillNum(skill);
    if (USER_SKILL* entry = cachedSkill(skill)) {
        entry->count = stored;
    } else {
        skillCache_.push_back({stored, skill});
    }
}

bool GlobalData::ShopSuccess(const std::string& productId) {
    const auto product = std::find_if(std::begin(kCoinProducts), std::end(kCoinProducts),
                                      [&](const CoinProduct& p) { return productId == p.productId; });
    if (product == std::end(kCoinProducts)) {
        STAGE_LOG_WARN("data", "purchase of unknown product \"%s\" ignored", productId.c_str());
        return false;
    }
    // For "quellmoor.coins3" the index is 2, which selects the third configured pack and reports
    // "shop_3".
    const std::size_t pack = static_cast<std::size_t>(product - std::begin(kCoinProducts));
    const std::vector<SHOPCONFIG>& shop = UiConfig::getInstance()->getShopConfigs();
    if (pack >= shop.size()) {
        STAGE_LOG_ERROR("data", "purchase of %s not credited: the configuration has no coin pack %zu",
                        productId.c_str(), pack + 1);
        return false;
    }
    // Coins are credited before the notification goes out, so an observer that reads the balance
    // gets the new one.
    CreditUserGold(shop[pack].goldnumber);
    stage::NotificationCenter::getInstance().postNotification(product->notification);
    SoundControl::sharedSoundControl()->playEffect("buy");
    const std::string event = "shop_" + std::to_string(pack + 1);
    OpJni::onEvent(event, event, 1);
    return true;
}
