#pragma once
// The head-up display of a level: the layout "UI/Game_UI.ExportJson" in a touch group. The widgets
// the level controller writes to every frame are looked up once, when the display is built, rather
// than searched for by name in every frame.

#include "stage/Geometry.h"
#include "stage/ui/Widget.h"

#include <array>
#include <cstddef>
#include <string>

namespace stage {
class ImageView;
class LoadingBar;
class Node;
class TouchGroup;
} // namespace stage

/// Tag of the pause button.
constexpr int kPauseButtonTag = 2061;
/// Tag of the buy button of skill slot 1; slots 2 and 3 follow.
constexpr int kFirstSkillBuyTag = 2062;
/// Tag of the picture of skill slot 1; slots 2 and 3 follow.
constexpr int kFirstSkillPictureTag = 2067;

/// Sets the text of a number label or a text label widget; nothing for null or other widgets.
void setWidgetText(stage::Widget* widget, const std::string& text);

/// The head-up display of a level and the writes the level controller makes to it.
class LevelHud {
public:
    /// The three in-level skill slots and the three stars.
    static constexpr std::size_t kSlots = 3;

    /// Loads the layout into a new touch group added to parent at zOrder and moved by shift, and
    /// finds its widgets; each required widget the layout lacks is reported once. Every write below
    /// skips a widget that is missing.
    void build(stage::Node* parent, int zOrder, const stage::Vec2& shift);

    /// The touch group, or null before build.
    stage::TouchGroup* getRoot() const { return root_; }
    /// A widget by name, or null (a search of the whole layout: not for every frame).
    stage::Widget* widget(const char* name) const;

    /// Tags the skill pictures, makes them touchable and hands their touches to onSkill; tags the
    /// pause button and the buy buttons and hands their touches to onButton.
    void bindButtons(const stage::WidgetTouchCallback& onSkill, const stage::WidgetTouchCallback& onButton);
    /// The picture of skill slot k (0-2), or null.
    stage::ImageView* getSkillPicture(std::size_t k) const {
        return k < kSlots ? skills_[k].picture : nullptr;
    }
    /// The buy button of skill slot k (0-2), or null.
    stage::Widget* getSkillBuyButton(std::size_t k) const {
        return k < kSlots ? skills_[k].buyButton : nullptr;
    }
    /// The pause button, or null.
    stage::Widget* getPauseButton() const { return pause_; }

    /// The score label shows score.
    void showScore(int score);
    /// The goal label shows "gained:needed".
    void showGoal(int gained, int needed);
    /// The score bar stands at percent.
    void showBarPercent(int percent);
    /// The goal picture shows path (loaded only when it changes; an empty path keeps the layout's
    /// picture) at scale.
    void showGoalPicture(const std::string& path, float scale);
    /// Skill slot k (0-2) shows count: its number and badge when above 0, else its buy button.
    void showSkillCount(std::size_t k, int count);
    /// Skill slot k (0-2) shows the picture at path, at scale.
    void showSkillPicture(std::size_t k, const std::string& path, float scale);
    /// Shows or hides the lit picture of star n (1-3).
    void showLitStar(int n, bool shown);

    /// The slot star n (1-3) flies to, or null.
    stage::Widget* getStarSlot(int n) const;
    /// The goal picture, or null.
    stage::Widget* getGoalPicture() const;
    /// The top panel ("main_goal"), or null.
    stage::Widget* getGoalPanel() const;

private:
    void keepTopBarAtTheTop();
    struct SkillSlot {
        stage::ImageView* picture = nullptr;
        stage::Widget* number = nullptr;
        stage::Widget* badge = nullptr;
        stage::Widget* buyButton = nullptr;
    };

    stage::TouchGroup* root_ = nullptr;
    stage::Widget* score_ = nullptr;
    stage::Widget* goal_ = nullptr;
    stage::LoadingBar* bar_ = nullptr;
    stage::Widget* goalPicture_ = nullptr;
    stage::Widget* goalPanel_ = nullptr;
    stage::Widget* pause_ = nullptr;
    std::string shownGoalPicture_;
    std::array<SkillSlot, kSlots> skills_{};
    std::array<stage::Widget*, kSlots> starSlots_{};
    std::array<stage::Widget*, kSlots> litStars_{};
};
