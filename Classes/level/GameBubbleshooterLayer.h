#pragma once
// The level controller: one level attempt. It makes the board, builds the head-up display from
// "UI/Game_UI.ExportJson", and keeps the counters of the level in play (shots, score, goal progress,
// stars, combo), hearing what the board, the bubbles, the jars and the furballs report. Where the
// attempt stands is one phase (level/LevelPhase.h): the controller counts, asks the phase's rule
// what happens next and carries it out.

#include "board/BoardDelegate.h"
#include "level/ComboDisplay.h"
#include "level/LevelExit.h"
#include "level/LevelHud.h"
#include "level/LevelPhase.h"
#include "stage/Layer.h"
#include "stage/RefPtr.h"
#include "stage/ui/Widget.h"

#include <array>
#include <memory>
#include <string>

class b2World;
class LevelScene;
class MapLayer;
namespace stage {
class Armature;
class LabelAtlas;
class Touch;
class TouchGroup;
} // namespace stage

/// Tag of the level controller inside the level scene's layer.
constexpr int kLevelControllerTag = 39;
/// z-order of the skill purchase dialog in the level controller.
constexpr int kBuyDialogZOrder = 20;
/// z-order of the pause dialog in the level controller.
constexpr int kPauseDialogZOrder = 21;
/// z-order of the result dialog, the out-of-shots offer and the rating prompt.
constexpr int kEndDialogZOrder = 34;
/// z-order of the tutorial overlay in the level controller.
constexpr int kGuidUiZOrder = 100;

/// The level controller.
class GameBubbleshooterLayer : public stage::Layer, public BoardDelegate {
public:
    /// A controller for level in scene, handing world to the board that owns it; null when the board
    /// cannot be built (the world is then deleted).
    static GameBubbleshooterLayer* create(int level, LevelScene* scene, std::unique_ptr<b2World> world);
    using Layer::init;
    virtual bool init(int level, LevelScene* scene, std::unique_ptr<b2World> world);
    GameBubbleshooterLayer();
    ~GameBubbleshooterLayer() override;

    /// Set when the out-of-shots offer has been opened.
    bool getIsExistsFreeGetBubbles() const { return existsFreeGetBubbles_; }
    void setIsExistsFreeGetBubbles(bool exists) { existsFreeGetBubbles_ = exists; }

    /// The frame: the board's step, the first-ready step once the board is set up, the HUD.
    void update(float dt) override;
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    /// The back key: closes an open purchase dialog, or else opens the pause dialog, unless a
    /// dialog, the tutorial or the level's end has the screen. One press does one of these.
    void keyBackClicked() override;
    /// Leaving the scene: observers removed, layout and texture caches emptied.
    void onExit() override;

    // What the board reports and asks.
    void reduceBubble(int n) override;
    int getLaveBubbleNum() const override { return ballNumber_; }
    /// True from the moment the goal is met or the last shot is spent (the end lock): no more shots.
    bool isGameWin() const override { return isEndLocked(phase_); }
    int getBallNumber() const override { return ballNumber_; }
    int getGainGoalNum() const override { return gainGoalNum_; }
    int getGoalNumber() const override { return goalNumber_; }
    stage::Size getUpPannelSize() const override;
    void sureRemoveBubble(Bubble* bubble) override;
    void addBubbleScore(int points, const stage::Vec2& position, Bubble* bubble) override;
    void addBigBubbleScore(int points, const stage::Vec2& position) override;
    void showRemoveBubble(Bubble* bubble) override;
    void popStarNumber() override;
    void gameComb(int combo) override;
    /// The board is at rest after the last shot or the completion: the tiles are counted again and
    /// the attempt completes, is won or runs out of shots.
    void gameOver() override;
    bool useMaoQiuBubbleTool() override;
    void musicComplete() override;
    void musicBubbleRemove() override;
    void musicShotNotRemove() override;
    void musicBubbleDownToBucket() override;
    void musicShotLaveBubble() override;
    void musicGemBreak() override;
    void musicRockRemove() override;
    void musicLightBubbleSpark() override;
    void musicFireEndBubbleSpark() override;
    void musicBlackHoleBlast() override;
    void musicCollideMao(MaoQiu* furball) override;
    void musicCollodeBucket() override;
    void musicBombExplode() override;
    void musicFlameBubble() override;
    void musicBubbleHitWall() override;
    void musicSwitchBubble() override;
    void musicMaoRemove() override;
    void musicBubbleDropInBlackHole() override;
    /// A star was reached.
    void musicStarBegin();

    // The level's counters.
    /// Stars earned by the score so far.
    int getStarNum() const;
    /// Rewrites the HUD: score, bar and stars, goal, skills, shots.
    void refreshShow();
    /// n goal objects landed (0 re-checks, negative takes back); completes the level at the goal.
    void addGainGoalNumber(int n);
    /// Stores the won level's best score, stars and the next unlocked level.
    void saveData(int stars);
    /// Tile goals: counts the tiles no bubble covers.
    void checkGameCollect();
    /// Where goal objects fly to: the goal picture.
    stage::Vec2 getTargetPosition() const;
    /// Where star n starts, in its widget's space: half a screen below the bottom edge.
    stage::Vec2 getStarPosition(int n) const;
    /// The out-of-shots step: the first time in an attempt an offer (the out-of-shots offer or the
    /// rating prompt), afterwards the result dialog; show false does nothing once an offer was made.
    /// Nothing while the goal is met or the level completes.
    void setAddBubblePannelVisible(bool show);
    /// Extra shots from the out-of-shots offer; free: without taking 10 coins.
    void add3Bubble(bool free);
    /// Extra shots without payment (the resurrection); an attempt that was offered them plays on.
    void add3Bubble1();
    /// Removes the offer or rating prompt, if open, and grants the extra shots; an attempt that is
    /// over opens its result instead.
    void GameResurrection(stage::Ref* sender);
    /// GameResurrection a second from now (the host's reward for a free-resurrection video).
    void lateGameResurrection();
    /// Opens the result dialog.
    void toWinlayer();
    /// Refreshes the open out-of-shots offer after coins were credited.
    void refreshGold();
    /// The open pause dialog, or null; the pause dialog clears it when it closes.
    stage::Layer* getPauseLayer() const;
    /// Remembers dialog as the open pause dialog (null: none is open).
    void setPauseLayer(stage::Layer* dialog);
    /// The open skill purchase dialog, or null.
    stage::Layer* getBuyLayer() const;

    // The HUD's controls.
    /// Touches of the three skill pictures: arm a skill for the next shot, or buy it at count 0.
    void mainUseSkillCallback(stage::Widget* sender, stage::WidgetTouchEvent event);
    /// Releases of the pause button and the three buy buttons.
    void mainBtCallback(stage::Widget* sender, stage::WidgetTouchEvent event);
    /// Press feedback of a skill picture: smaller while pressed.
    void scaleAction(stage::WidgetTouchEvent event, stage::Widget* widget);
    /// Arms the skills whose flag is true (taking one of each) after returning the armed ones.
    void changeUseSkillFlag(bool bomb, bool fire, bool rainbow);
    /// Disarms every skill without returning it: the shot has spent it.
    void cleanUseSkillFlag();
    /// Opens the skill purchase dialog for skillId.
    void addBuyUi(int skillId);
    /// Whether skill slot k (1-3) is armed for the next shot.
    bool isSkillArmed(int k) const {
        return k >= 1 && k <= 3 && mainSkillArmed_[static_cast<std::size_t>(k - 1)];
    }

    // Ways out (the dialogs' notifications).
    /// The purchase dialog has closed: forget it and show the new counts.
    void redisplayMainUi(stage::Ref* sender);
    /// Back to the level map.
    void gotoLevelScrollLayer(stage::Ref* sender);
    /// The same level again.
    void replayGameMainUi(stage::Ref* sender);
    /// The next level (the last one again at the end of the level files).
    void goToNextLevel(stage::Ref* sender);

    int getScore() const { return score_; }
    int getStartedGoalNum() const { return startedGoalNum_; }
    int getSignGainGoal() const { return signGainGoal_; }
    int getGoalKind() const { return goalKind_; }
    const std::string& getGoalArmature() const { return goalArmature_; }
    int getComboCount() const { return comboCount_; }
    /// Where the attempt stands.
    LevelPhase getPhase() const { return phase_; }
    /// Whether the first-ready step has run (the board's intro is over).
    bool getAllInited() const { return phase_ != LevelPhase::SettingUp; }
    bool isStarShown(int n) const { return n >= 1 && n <= 3 && starShown_[static_cast<std::size_t>(n - 1)]; }
    MapLayer* getBoard() const { return board_; }
    stage::TouchGroup* getHud() const { return hud_.getRoot(); }
    stage::LabelAtlas* getShotsLabel() const { return shotsLabel_; }
    const ComboDisplay& getComboDisplay() const { return combo_; }
    /// A widget of the HUD by name, or null.
    stage::Widget* widget(const char* name) const;

private:
    void buildHud();
    void readLevelParameters();
    void placeStars();
    void refreshStars();
    void launchStar(int n);
    void refreshSkills();
    void colourShotsLabel();
    bool isGoalObject(const Bubble& bubble, bool gemCoresOnly) const;
    void startGoalFlight(const stage::Vec2& start);
    void landGoalFlight(stage::Armature* flight);
    void allInitedStep();
    GoalTally tally() const;
    void advance(LevelMoment moment);
    void enterPhase(LevelPhase phase);
    void closePlayDialogs();
    void returnArmedSkills();
    void showWin();
    int countUncoveredTiles() const;
    void playEffect(const char* name);
    bool canUseSkill() const;
    void putBoosterOnShot(std::size_t k);
    bool isGuideShowing() const;
    bool hasChildOrSceneChild(int tag) const;
    void openPauseDialog();
    void openResultDialog();
    void openEndDialog(stage::Layer* dialog, const char* what);
    void leaveLevel(LevelExitWay way);
    void observeNotifications();
    stage::Vec2 sideBarShift() const;

    LevelScene* scene_ = nullptr;
    b2World* world_ = nullptr;
    MapLayer* board_ = nullptr;
    LevelHud hud_;
    int ballNumber_ = 0;
    int gainGoalNum_ = 0;
    int goalNumber_ = 0;
    int goalKind_ = 0;
    std::string goalArmature_;
    int startedGoalNum_ = 0;
    int signGainGoal_ = 0;
    LevelPhase phase_ = LevelPhase::SettingUp;
    int score_ = 0;
    std::array<int, 3> starThresholds_{};
    std::array<bool, 3> starShown_{};
    std::array<stage::Armature*, 3> starArmatures_{};
    std::string goalPicture_;
    float goalPictureScale_ = 0.0f;
    float goalArmatureScale_ = 0.0f;
    std::string goalFly_;
    std::string goalCollect_;
    std::array<bool, 3> preLevelSkills_{};
    std::array<int, 3> mainSkillIds_{};
    std::array<int, 3> mainSkillCounts_{};
    std::array<bool, 3> mainSkillArmed_{};
    int comboCount_ = 0;
    ComboDisplay combo_;
    stage::LabelAtlas* shotsLabel_ = nullptr;
    std::array<float, 3> skillPictureScales_{};
    bool existsFreeGetBubbles_ = false;
    // Kept alive while remembered, so that a dialog removed without telling cannot dangle.
    stage::RefPtr<stage::Layer> pauseLayer_;
    stage::RefPtr<stage::Layer> buyLayer_;
};
