#pragma once
// The result dialog of a level attempt, won or lost. It says how the attempt went (stars and score),
// reports it to analytics, and hands the player's choice (map, replay, next level) to the level by
// a notification. The music stops while it is open and comes back with the player's choice.

#include "level/LevelDialogs.h"
#include "ui/DialogLayer.h"

#include <functional>

/// The result dialog of a level attempt, won or lost.
class GameBubbleResult : public DialogLayer {
public:
    /// A new GameBubbleResult of the outcome in GlobalData::getGameWin(); null when its layout
    /// cannot be loaded.
    static GameBubbleResult* create();
    bool init() override;

    /// Shows the stars (won) and the score of the attempt from GlobalData.
    void refreshShow() override;
    /// Reports the level's outcome to analytics and counts the result.
    void onEnter() override;
    /// Plays the opening actions, sounds and (won) the star reveals.
    void onEnterTransitionDidFinish() override;
    /// Gives the music back (also when the dialog goes without a choice) and drops the callbacks.
    void onExit() override;

    /// How far the last result dialog moved its layout down to centre its panel (0: not moved).
    static float getPanelShift() { return panelShift_; }
    /// True for the won layout.
    bool getIsWon() const { return won_; }

protected:
    void onButtonEvent(stage::Widget* button, stage::WidgetTouchEvent event) override;
    void onButtonReleased(stage::Widget* button, int tag) override;

private:
    void revealStar(int k);

    stage::Widget* menuButton_ = nullptr;     // in the layout
    stage::Widget* restartButton_ = nullptr;  // in the layout
    stage::Widget* continueButton_ = nullptr; // in the layout (won only)
    stage::Widget* stars_[3] = {};            // in the layout (won only)
    stage::Widget* starAnchors_[3] = {};      // in the layout (won only)
    stage::Widget* scoreLabel_ = nullptr;     // in the layout, optional
    std::function<void()> resultOverCallBack_;
    int pressedTag_ = -1;
    std::function<void()> enterCallback_;
    std::function<void()> ADEnterCallback_;
    bool savedMusicOn_ = false;
    bool won_ = false;

    static float panelShift_;
};
