#include "HumanPlayer.h"

#include "AimTouch.h"
#include "HumanPlanner.h"
#include "ShotModel.h"
#include "board/Bubble.h"
#include "board/MapLayer.h"
#include "data/GlobalData.h"
#include "data/LevelData.h"
#include "data/UiConfig.h"
#include "level/GameBubbleshooterLayer.h"
#include "stage/Director.h"
#include "stage/Scene.h"
#include "stage/Scheduler.h"
#include "stage/Sprite.h"
#include "stage/ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kTimerKey = "humanplay";
constexpr float kPi = 3.14159265358979f;
// As the smart player: dialogs twice a second.
constexpr int kDialogEvery = 30;
using shot_model::kLowestAim;
// A refused shot is aimed this much nearer to straight up each time, as the smart player's.
constexpr float kRetryTurn = 1.5f * kPi / 180.0f;
// The options a person weighs: the best few.
constexpr std::size_t kChoices = 3;
// The waiting bubble's best shot must beat the loaded one's by two bubbles' pops to be worth a swap.
constexpr float kPlainlyBetter = 20.0f;
// A skill is spent only in the last shots, once a level, when its shot beats the plain one by this.
constexpr int kSkillShots = 3;
constexpr float kSkillMargin = 30.0f;
// The skills a person aims like a plain shot, with their pictures and slots in the head-up display.
struct Skill {
    const char* picture;
    int slot;
    Booster booster;
};
constexpr Skill kSkills[] = {{"main_skill1_pic", 0, Booster::Bomb}, {"main_skill3_pic", 2, Booster::Rainbow}};

int skillsHeld(int slot) {
    const SKILLTRIPLE& skills = UiConfig::getInstance()->getMainSkill();
    const int ids[] = {skills.first, skills.second, skills.three};
    return GlobalData::sharedGlobalData()->GetXXSkillNum(ids[slot]);
}

// splitmix64: a small generator of our own, the same on every platform.
std::uint64_t nextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

HumanPlayer::HumanPlayer(float firstDelay, unsigned long seed, HumanTraits traits)
    : traits_(traits), random_(0x51A7E5EEDull ^ static_cast<std::uint64_t>(seed)) {
    stage::Director::getInstance().getScheduler().schedule([this](float) { act(); }, this, kTimerKey, 0.0f,
                                                           stage::kRepeatForever, firstDelay, false);
}

HumanPlayer::~HumanPlayer() {
    stage::Director::getInstance().getScheduler().unscheduleAll(this);
}

double HumanPlayer::uniform() {
    // The top 53 bits: exactly below 1.
    return static_cast<double>(nextRandom(random_) >> 11) * (1.0 / 9007199254740992.0);
}

double HumanPlayer::normal() {
    // Box and Muller: the same numbers everywhere, where std::normal_distribution differs by library.
    const double u1 = 1.0 - uniform(); // in (0, 1]
    const double u2 = uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.14159265358979323846 * u2);
}

std::size_t HumanPlayer::softmaxPick(const std::vector<float>& scores, float temperature, double u) {
    if (scores.empty() || temperature <= 0.0f) {
        return 0;
    }
    std::vector<double> weights;
    double total = 0.0;
    for (const float s : scores) {
        // Measured from the best, so that no weight overflows.
        weights.push_back(std::exp((static_cast<double>(s) - scores.front()) / temperature));
        total += weights.back();
    }
    double left = u * total;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (left < weights[i]) {
            return i;
        }
        left -= weights[i];
    }
    return weights.size() - 1;
}

void HumanPlayer::act() {
    ++frame_;
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    if (!scene) {
        return;
    }
    if (frame_ % kDialogEvery == 0 &&
        (tapWayOn(*scene, finger_) || tapCurrentLevelOnTheMap(*scene, finger_))) {
        stillFrames_ = 0;
        return;
    }
    if (GameBubbleshooterLayer* level = levelReadyForShot(*scene, stillFrames_)) {
        playShot(*level, *level->getBoard());
    }
}

bool HumanPlayer::armASkill(GameBubbleshooterLayer& level, const MapLayer& board,
                            const std::vector<AimPath>& fan, const ShotGoal& goal, float plain) {
    Bubble* current = board.launcher().getCurrentShot();
    if (skillLevel_ == &level || level.getLaveBubbleNum() > kSkillShots ||
        level.getGainGoalNum() >= level.getGoalNumber()) {
        return false;
    }
    const Skill* best = nullptr;
    float bestScore = plain + kSkillMargin;
    for (const Skill& skill : kSkills) {
        if (skillsHeld(skill.slot) <= 0) {
            continue; // a tap would open the shop
        }
        const std::vector<ShotOption> options =
            HumanPlanner::options(board, fan, goal, *current, skill.booster);
        if (!options.empty() && options.front().score > bestScore) {
            best = &skill;
            bestScore = options.front().score;
        }
    }
    const stage::Widget* picture = best ? level.widget(best->picture) : nullptr;
    if (!picture || !picture->isVisibleInTree()) {
        return false;
    }
    skillLevel_ = &level;
    ++skillsArmed_;
    const stage::Size size = picture->getContentSize();
    finger_.tap(picture->convertToWorldSpace({size.width / 2, size.height / 2}));
    return true;
}

void HumanPlayer::playShot(GameBubbleshooterLayer& level, MapLayer& board) {
    const ShotGoal goal{level.getGoalKind(), LevelData::getInstance()->getGoalKey()};
    const Launcher& launcher = board.launcher();
    Bubble* current = launcher.getCurrentShot();
    // A fireball is aimed like a plain shot: its burning path is not among what a person judges.
    Booster booster = ShotPlanner::boosterOf(*current);
    booster = booster == Booster::Fireball ? Booster::None : booster;
    const std::vector<AimPath> fan = HumanPlanner::fan(board, ShotPlanner::launchPoint(board, *current));
    const std::vector<ShotOption> options = HumanPlanner::options(board, fan, goal, *current, booster);
    const float best = options.empty() ? 0.0f : options.front().score;

    Bubble* waiting = launcher.getWaitingBubble();
    if (waiting && waiting != current && ShotPlanner::boosterOf(*current) == Booster::None &&
        swappedFor_ != current) {
        const std::vector<ShotOption> other =
            HumanPlanner::options(board, fan, goal, *waiting, Booster::None);
        if (!other.empty() && other.front().score > best + kPlainlyBetter) {
            swappedFor_ = current;
            ++swapsAsked_;
            const stage::Vec2 at = board.getLauncherSprite()->getPosition();
            finger_.tap(at + board.getBoardOrigin());
            return;
        }
    }
    if (booster == Booster::None && armASkill(level, board, fan, goal, best)) {
        return;
    }

    float angle = kPi / 2; // nothing seen: straight up
    if (!options.empty()) {
        std::vector<float> scores;
        for (std::size_t i = 0; i < std::min(kChoices, options.size()); ++i) {
            scores.push_back(options[i].score);
        }
        const std::size_t pick = softmaxPick(scores, traits_.temperature, uniform());
        const float error = static_cast<float>(normal()) * traits_.aimErrorDegrees * kPi / 180.0f;
        angle = std::clamp(options[pick].angle + error, kLowestAim, kPi - kLowestAim);
    }
    retries_ = firedFor_ == current ? retries_ + 1 : 0;
    firedFor_ = current;
    const float upright = kPi / 2;
    const float turn = std::min(std::fabs(upright - angle), kRetryTurn * static_cast<float>(retries_));
    angle += angle < upright ? turn : -turn;
    fireAlong(level, board, ShotPlanner::launchPoint(board, *current), angle, finger_);
    swappedFor_ = nullptr;
    aims_.push_back(angle);
}
