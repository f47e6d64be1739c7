#include "SmartPlayer.h"

#include "AimTouch.h"
#include "ShotPlanner.h"
#include "board/Bubble.h"
#include "board/MapLayer.h"
#include "data/GlobalData.h"
#include "data/LevelData.h"
#include "data/UiConfig.h"
#include "field/MoveBubbleLayer.h"
#include "level/GameBubbleshooterLayer.h"
#include "level/GuidUi.h"
#include "profile/UserData.h"
#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/Scheduler.h"
#include "stage/Sprite.h"
#include "stage/ui/TouchGroup.h"
#include "stage/ui/Widget.h"
#include "ui/LevelBubbleeSelected.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kTimerKey = "smartplay";
// The dialogs are looked at twice a second: their buttons take a moment to come in.
constexpr int kDialogEvery = 30;
// A shot the board did not take (the bubble is still loaded when the player looks again) is aimed
// this much nearer to straight up each time, so that a refusal cannot repeat for ever.
constexpr float kRetryTurn = 1.5f * 3.14159265f / 180.0f;
// Skills are kept for when they count: the last shots of a level.
constexpr int kShotsWhenRunningOut = 6;
// A booster is spent only when its shot beats the best plain one by this much (about two bubbles
// more, or any goal object).
constexpr float kSkillMargin = 25.0f;
// The skill pictures of the head-up display, in the level controller's slot order.
constexpr const char* kSkillPictures[] = {"main_skill1_pic", "main_skill2_pic", "main_skill3_pic"};
constexpr Booster kSkillBoosters[] = {Booster::Bomb, Booster::Fireball, Booster::Rainbow};
// The pre-level skills' icons of the level start dialog, slots 1 to 3.
constexpr const char* kPreLevelSkillIcons[] = {"selected_skill1_pic", "selected_skill2_pic",
                                               "selected_skill3_pic"};

int skillsHeld(std::size_t slot) {
    const SKILLTRIPLE& skills = UiConfig::getInstance()->getMainSkill();
    const int ids[] = {skills.first, skills.second, skills.three};
    return GlobalData::sharedGlobalData()->GetXXSkillNum(ids[slot]);
}

// The level start dialog in the subtree of node, or null.
const LevelBubbleeSelected* findStartDialog(const stage::Node& node) {
    if (const auto* dialog = dynamic_cast<const LevelBubbleeSelected*>(&node)) {
        return dialog;
    }
    for (const stage::Node* child : node.getChildren()) {
        if (const LevelBubbleeSelected* found = findStartDialog(*child)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

SmartPlayer::SmartPlayer(float firstDelay) {
    stage::Director::getInstance().getScheduler().schedule([this](float) { act(); }, this, kTimerKey, 0.0f,
                                                           stage::kRepeatForever, firstDelay, false);
}

SmartPlayer::~SmartPlayer() {
    stage::Director::getInstance().getScheduler().unscheduleAll(this);
}

void SmartPlayer::act() {
    ++frame_;
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    if (!scene) {
        return;
    }
    if (frame_ % kDialogEvery == 0 && (switchOnPreLevelSkills(*scene) || tapWayOn(*scene, finger_) ||
                                       tapCurrentLevelOnTheMap(*scene, finger_))) {
        stillFrames_ = 0;
        return;
    }
    if (levelController(*scene)) {
        played_.insert(UserData::sharedUserData()->getCurrentLevel());
    }
    if (GameBubbleshooterLayer* level = levelReadyForShot(*scene, stillFrames_)) {
        playShot(*level, *level->getBoard());
    }
}

bool SmartPlayer::switchOnPreLevelSkills(stage::Scene& scene) {
    const LevelBubbleeSelected* dialog = findStartDialog(scene);
    if (!dialog || played_.count(UserData::sharedUserData()->getCurrentLevel()) == 0) {
        return false;
    }
    for (int k = 1; k <= 3; ++k) {
        const stage::Widget* icon = dialog->widget(kPreLevelSkillIcons[k - 1]);
        if (dialog->getOwnedCount(k) > 0 && !dialog->getIsSelected(k) && icon && icon->isVisibleInTree()) {
            const stage::Size size = icon->getContentSize();
            finger_.tap(icon->convertToWorldSpace({size.width / 2, size.height / 2}));
            return true;
        }
    }
    return false;
}

bool SmartPlayer::needsASkill(int shotsLeft, int goalLeft) {
    return shotsLeft <= kShotsWhenRunningOut || goalLeft > shotsLeft;
}

bool SmartPlayer::armASkill(GameBubbleshooterLayer& level, const MapLayer& board, const ShotGoal& goal,
                            const PlannedShot& plain) {
    const Bubble* current = board.launcher().getCurrentShot();
    // One ask per loaded bubble, and none for a bubble that already carries a booster.
    if (armedFor_ == current || ShotPlanner::boosterOf(*current) != Booster::None ||
        !needsASkill(level.getLaveBubbleNum(), level.getGoalNumber() - level.getGainGoalNum())) {
        return false;
    }
    std::size_t bestSlot = std::size(kSkillPictures);
    float bestScore = plain.score + kSkillMargin;
    for (std::size_t k = 0; k < std::size(kSkillPictures); ++k) {
        if (skillsHeld(k) <= 0) {
            continue; // a tap would open the shop
        }
        const PlannedShot boosted = ShotPlanner::planBooster(board, goal, kSkillBoosters[k]);
        if (boosted.valid && boosted.score > bestScore) {
            bestSlot = k;
            bestScore = boosted.score;
        }
    }
    const stage::Widget* picture =
        bestSlot < std::size(kSkillPictures) ? level.widget(kSkillPictures[bestSlot]) : nullptr;
    if (!picture || !picture->isVisibleInTree()) {
        return false;
    }
    armedFor_ = current;
    ++skillsArmed_[bestSlot];
    const stage::Size size = picture->getContentSize();
    finger_.tap(picture->convertToWorldSpace({size.width / 2, size.height / 2}));
    return true;
}

void SmartPlayer::playShot(GameBubbleshooterLayer& level, MapLayer& board) {
    if (expected_.row >= 0) {
        // The board's record of the last shot: how far the plan and the flight agree.
        const stage::Size attached = board.getAttachCell();
        STAGE_LOG_DEBUG("bot", "shot %d planned for (%d, %d), attached at (%d, %d)", shotsFired(),
                        expected_.row, expected_.col, static_cast<int>(attached.width),
                        static_cast<int>(attached.height));
        expected_ = {};
    }
    const ShotGoal goal{level.getGoalKind(), LevelData::getInstance()->getGoalKey()};
    const Bubble* current = board.launcher().getCurrentShot();
    // One swap per loaded bubble: should the board refuse it, the next look plans without it.
    const PlannedShot shot = ShotPlanner::plan(board, goal, swappedFor_ != current);
    if (!shot.valid || armASkill(level, board, goal, shot)) {
        return;
    }
    if (shot.swap) {
        swappedFor_ = current;
        ++swapsAsked_;
        const stage::Vec2 launcher = board.getLauncherSprite()->getPosition();
        finger_.tap(launcher + board.getBoardOrigin());
        return;
    }
    const stage::Vec2 from = ShotPlanner::launchPoint(board, *current);
    retries_ = firedFor_ == current ? retries_ + 1 : 0;
    firedFor_ = current;
    const float upright = 3.14159265f / 2;
    const float turn = std::min(std::fabs(upright - shot.angle), kRetryTurn * static_cast<float>(retries_));
    const float angle = shot.angle + (shot.angle < upright ? turn : -turn);
    const FiredAim fired = fireAlong(level, board, from, angle, finger_);
    STAGE_LOG_DEBUG("bot", "shot %d: %.4f rad from (%.1f, %.1f), finger %s at (%.1f, %.1f)", shotsFired() + 1,
                    static_cast<double>(angle), static_cast<double>(from.x), static_cast<double>(from.y),
                    fired.tapped ? "tapped" : "dragged", static_cast<double>(fired.point.x),
                    static_cast<double>(fired.point.y));
    swappedFor_ = nullptr;
    expected_ = shot.cell;
    aims_.push_back(angle);
}
