#pragma once
// The level start dialog: the level, its stars and goal, and the three pre-level skills the player
// switches on before starting (one of each chosen skill is spent when the level starts), or buys
// more of.

#include "ui/DialogLayer.h"

#include <array>

namespace stage {
class Armature;
} // namespace stage

/// The level start dialog: the level, its stars and goal, and the three pre-level skills.
class LevelBubbleeSelected : public DialogLayer {
public:
    /// Tags of the buy buttons of slots 1-3 (the start and close buttons follow).
    static constexpr int kBuyTag = 2051;
    /// Tag of the start button.
    static constexpr int kStartTag = 2054;
    /// Tag of the close button.
    static constexpr int kCloseTag = 2055;
    /// Tags of the skill icons of slots 1-3.
    static constexpr int kSkillTag = 2056;

    /// A new LevelBubbleeSelected; null when its layout cannot be loaded.
    static LevelBubbleeSelected* create();
    bool init() override;
    /// The menu scene's layer that shows the map under the dialog (non-owning).
    void setMainScene(stage::Layer* scene) { mainScene_ = scene; }

    /// Shows the level number, its stars, and per slot either the owned count or the buy button.
    void refreshShow() override;
    /// Hands the selection to the level about to start, which spends one of each chosen skill when
    /// it starts (GlobalData::getSlectedUiSkill).
    void handData();
    /// Shows the three earned-star images as the flags say.
    void setStarVisible(bool first, bool second, bool third);
    /// Makes the eight buttons touchable or not.
    void setAllWidgetTouchEable(bool on) { setButtonsTouchable(on); }
    /// Removes the dialog.
    void closelayer(stage::Ref* sender);

    /// The owned count of slot k (1-3), never below 0.
    int getOwnedCount(int k) const { return owned_[slot(k)]; }
    /// Whether slot k (1-3) is switched on.
    bool getIsSelected(int k) const { return selected_[slot(k)]; }

    void onEnter() override;

protected:
    void onButtonReleased(stage::Widget* button, int tag) override;
    void onButtonEvent(stage::Widget* button, stage::WidgetTouchEvent event) override;

private:
    static std::size_t slot(int k) { return static_cast<std::size_t>(k >= 1 && k <= 3 ? k - 1 : 0); }
    void readSkills();
    void showGoal();
    void attachWhirls();
    void askToBuy(std::size_t slotIndex);
    void closeThroughMap();

    stage::Layer* mainScene_ = nullptr; // the menu scene's layer
    std::array<int, 3> owned_{};
    std::array<int, 3> skills_{};
    std::array<float, 3> iconScales_{1.0f, 1.0f, 1.0f};
    std::array<bool, 3> selected_{};
    std::array<stage::Armature*, 3> whirls_{}; // children of the skill icons
};
