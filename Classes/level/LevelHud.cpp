/*
 * Loads the level's head-up display, finds its widgets by name and turns score, goal, skill and
 * star values into widget changes. build has to come first: it fills the pointers that bindButtons
 * and the show methods work through, and until then those calls find null and change nothing.
 * Skill slots count from 0 and share one index across the name tables, while stars count from 1
 * and pass through starIndex. A widget that is missing does not stop the others from being
 * updated.
 */
#include "level/LevelHud.h"

#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/ui/AtlasLabel.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/LoadingBar.h"
#include "stage/ui/TextLabel.h"
#include "stage/ui/TouchGroup.h"

#include <cstdio>

namespace {

constexpr const char* kHudFile = "UI/Game_UI.ExportJson";
// build checks these names only to log the absent ones; it carries on without them.
constexpr const char* kRequiredWidgets[] = {"main_progress_bar", "main_goal",      "main_goal_pic",
                                            "main_score",        "AtlasLabel_num", "main_pause_bt"};
constexpr const char* kStarSlots[LevelHud::kSlots] = {"main_star1_1", "main_star2_1", "main_star3_1"};
constexpr const char* kLitStars[LevelHud::kSlots] = {"main_star1_2", "main_star2_2", "main_star3_2"};
constexpr const char* kSkillPictures[LevelHud::kSlots] = {"main_skill1_pic", "main_skill2_pic",
                                                          "main_skill3_pic"};
constexpr const char* kSkillNumbers[LevelHud::kSlots] = {"main_skill1_num", "main_skill2_num",
                                                         "main_skill3_num"};
constexpr const char* kSkillBadges[LevelHud::kSlots] = {"main_skill1num_pic", "main_skill2num_pic",
                                                        "main_skill3num_pic"};
constexpr const char* kSkillButtons[LevelHud::kSlots] = {"main_skill1_bt", "main_skill2_bt",
                                                         "main_skill3_bt"};

void setShown(stage::Node* node, bool shown) {
    if (node) {
        node->setVisible(shown);
    }
}

// Star n (1-3) as an index, or kSlots for any other n.
std::size_t starIndex(int n) {
    // Star 1 gives 0 and star 3 gives 2; 0 or 4 gives kSlots, which callers must test for before
    // indexing.
    return n >= 1 && n <= static_cast<int>(LevelHud::kSlots) ? static_cast<std::size_t>(n - 1)
                                                             : LevelHud::kSlots;
}

} // namespace

// The two label classes name their setters differently, so the type is found at run time. A
// dynamic_cast of null gives null, so a missing widget falls through both branches.
void setWidgetText(stage::Widget* widget, const std::string& text) {
    if (auto* atlas = dynamic_cast<stage::AtlasLabel*>(widget)) {
        atlas->setString(text);
    } else if (auto* label = dynamic_cast<stage::TextLabel*>(widget)) {
        label->setText(text);
    }
}

// Adds to the positions the parts already have, so it must run once per layout: a second call
// would lift them again.
void LevelHud::keepTopBarAtTheTop() {
    // The top bar belongs to the top of the screen, where the board starts its field and the goal
    // objects fly to: on screens taller than the design it moves up with the visible top, and so
    // does what the layout puts on it (the goal picture and its counter sit beside the bar).
    const stage::Director& director = stage::Director::getInstance();
    const float extraHeight = director.getVisibleSize().height - director.getDesignResolutionSize().height;
    if (!goalPanel_ || !goalPanel_->getParent() || extraHeight <= 0.0f) {
        return;
    }
    // Read before the loop because the loop moves goalPanel_ too; a threshold read afresh would
    // rise midway and leave later siblings behind. With the panel at 800 and 140 of extra height,
    // parts at 800 and 850 go to 940 and 990, and one at 700 stays.
    const float barBottom = goalPanel_->getPositionY();
    for (stage::Node* part : goalPanel_->getParent()->getChildren()) {
        if (part->getPositionY() >= barBottom) {
            part->setPositionY(part->getPositionY() + extraHeight);
        }
    }
}

// root_ is set before the first lookup, since widget() searches through it. If the layout does not
// load, the touch group is still added to parent, without it.
void LevelHud::build(stage::Node* parent, int zOrder, const stage::Vec2& shift) {
    root_ = stage::TouchGroup::create();
    if (stage::Widget* layout = stage::LayoutReader::getInstance().widgetFromFile(kHudFile)) {
        root_->addWidget(layout);
    }
    root_->setPosition(shift);
    parent->addChild(root_, zOrder);
    for (const char* name : kRequiredWidgets) {
        if (!widget(name)) {
            STAGE_LOG_WARN("level", "%s: no widget %s", kHudFile, name);
        }
    }
    for (const char* name : kStarSlots) {
        if (!widget(name)) {
            STAGE_LOG_WARN("level", "%s: no widget %s; its star is played without its flight", kHudFile,
                           name);
        }
    }
    score_ = widget("main_score");
    goal_ = widget("AtlasLabel_num");
    // A widget of this name but another type also leaves bar_ null, and showBarPercent then does
    // nothing.
    bar_ = dynamic_cast<stage::LoadingBar*>(widget("main_progress_bar"));
    goalPicture_ = widget("main_goal_pic");
    goalPanel_ = widget("main_goal");
    // Needs goalPanel_, so it follows that lookup.
    keepTopBarAtTheTop();
    pause_ = widget("main_pause_bt");
    for (std::size_t k = 0; k < kSlots; ++k) {
        // The order must match SkillSlot's fields: number, badge and button share one type, so a
        // swap would still compile.
        skills_[k] = SkillSlot{dynamic_cast<stage::ImageView*>(widget(kSkillPictures[k])),
                               widget(kSkillNumbers[k]), widget(kSkillBadges[k]), widget(kSkillButtons[k])};
        starSlots_[k] = widget(kStarSlots[k]);
        litStars_[k] = widget(kLitStars[k]);
    }
}

// One callback serves several widgets, and the tags tell them apart: pause is 2061, the buy
// buttons 2062 to 2064, the pictures 2067 to 2069. Call it after build, or there is nothing to
// bind.
void LevelHud::bindButtons(const stage::WidgetTouchCallback& onSkill,
                           const stage::WidgetTouchCallback& onButton) {
    if (pause_) {
        pause_->setTag(kPauseButtonTag);
        pause_->setTouchEventCallback(onButton);
    }
    for (std::size_t k = 0; k < kSlots; ++k) {
        const int slot = static_cast<int>(k);
        if (stage::ImageView* picture = skills_[k].picture) {
            picture->setTag(kFirstSkillPictureTag + slot);
            picture->setTouchEnabled(true);
            picture->setTouchEventCallback(onSkill);
        }
        if (stage::Widget* buy = skills_[k].buyButton) {
            buy->setTag(kFirstSkillBuyTag + slot);
            buy->setTouchEventCallback(onButton);
        }
    }
}

stage::Widget* LevelHud::widget(const char* name) const {
    return root_ ? root_->findWidgetByName(name) : nullptr;
}

void LevelHud::showScore(int score) {
    setWidgetText(score_, std::to_string(score));
}

void LevelHud::showGoal(int gained, int needed) {
    char text[64];
    // Gives "3:10" for 3 of 10. Two 32-bit numbers, the colon and the terminator take at most 24
    // bytes, so text is not cut off.
    std::snprintf(text, sizeof text, "%d:%d", gained, needed);
    setWidgetText(goal_, text);
}

void LevelHud::showBarPercent(int percent) {
    if (bar_) {
        bar_->setPercent(percent);
    }
}

void LevelHud::showGoalPicture(const std::string& path, float scale) {
    auto* picture = dynamic_cast<stage::ImageView*>(goalPicture_);
    if (!picture) {
        return;
    }
    if (!path.empty() && path != shownGoalPicture_) {
        // Remembered before loading, so a path that fails is not tried again on each call. The
        // scale below is applied even when the path is unchanged.
        shownGoalPicture_ = path;
        if (!picture->loadPicture(path)) {
            // Reported by the picture loader; the goal keeps the layout's picture.
        }
    }
    picture->setScale(scale);
}

// A count of 2 shows the number and badge and turns the buy button off; 0 or less does the
// reverse.
void LevelHud::showSkillCount(std::size_t k, int count) {
    if (k >= kSlots) {
        return;
    }
    const SkillSlot& slot = skills_[k];
    setWidgetText(slot.number, std::to_string(count));
    setShown(slot.number, count > 0);
    setShown(slot.badge, count > 0);
    if (slot.buyButton) {
        slot.buyButton->setEnabled(count <= 0);
        slot.buyButton->setVisible(count <= 0);
    }
}

// Loads on every call, unlike showGoalPicture, so call it when the picture changes rather than
// every frame.
void LevelHud::showSkillPicture(std::size_t k, const std::string& path, float scale) {
    stage::ImageView* picture = k < kSlots ? skills_[k].picture : nullptr;
    if (!picture) {
        return;
    }
    if (!picture->loadPicture(path)) {
        // Reported by the picture loader; the slot keeps the layout's picture.
    }
    picture->setScale(scale);
}

// A number outside 1 to 3 becomes null here, which setShown ignores.
void LevelHud::showLitStar(int n, bool shown) {
    const std::size_t i = starIndex(n);
    setShown(i < kSlots ? litStars_[i] : nullptr, shown);
}

stage::Widget* LevelHud::getStarSlot(int n) const {
    const std::size_t i = starIndex(n);
    return i < kSlots ? starSlots_[i] : nullptr;
}

stage::Widget* LevelHud::getGoalPicture() const {
    return goalPicture_;
}

stage::Widget* LevelHud::getGoalPanel() const {
    return goalPanel_;
}
