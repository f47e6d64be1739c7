#pragma once
// A player that plays levels to win them. In a level it waits until the board takes a shot (the
// launcher loaded and still, nothing flying, the field not scrolling), lets the ShotPlanner choose,
// swaps the ready bubbles when the waiting one is the better shot, arms a skill the profile holds
// (tapping its picture in the head-up display) when the level needs help and a booster clearly beats
// every plain shot, and fires by pressing at a point on the chosen aim and
// letting go, through the same input path as a person's touches. Starting a level it has played
// before (and so lost: a won level leads on to the next), it first switches on the pre-level skills
// the profile holds in the start dialog. Around the levels it takes the
// same way on through the dialogs as the random player (PlayerSteps), declining every paid or
// video continuation, so that a won level is won on its own shots. Nothing in it depends on the
// clock or on random numbers: the same seed plays the same shots.

#include "PlayerSteps.h"
#include "ShotPlanner.h"
#include "board/RowCol.h"

#include <array>
#include <set>
#include <vector>

class GameBubbleshooterLayer;
class MapLayer;
namespace stage {
class Scene;
} // namespace stage

/// Plays every frame once started.
class SmartPlayer {
public:
    /// Starts looking at the game every frame, the first time after firstDelay seconds.
    explicit SmartPlayer(float firstDelay);
    ~SmartPlayer();
    SmartPlayer(const SmartPlayer&) = delete;
    SmartPlayer& operator=(const SmartPlayer&) = delete;

    /// Shots fired so far.
    int shotsFired() const { return static_cast<int>(aims_.size()); }
    /// The aim of every shot fired so far, in radians, in order.
    const std::vector<float>& aims() const { return aims_; }
    /// Swaps of the ready bubbles asked for so far.
    int swapsAsked() const { return swapsAsked_; }
    /// Skills armed so far, by slot (bomb, fireball, rainbow ball).
    const std::array<int, 3>& skillsArmed() const { return skillsArmed_; }

    /// Whether a skill is worth spending on the next shot: the shots are running out, or the goal
    /// left is more than the shots left. Skills are scarce (a profile starts with two of each, and
    /// they carry over from level to level), so a shot that merely does little is no reason.
    static bool needsASkill(int shotsLeft, int goalLeft);

private:
    void act();
    bool switchOnPreLevelSkills(stage::Scene& scene);
    void playShot(GameBubbleshooterLayer& level, MapLayer& board);
    bool armASkill(GameBubbleshooterLayer& level, const MapLayer& board, const ShotGoal& goal,
                   const PlannedShot& plain);

    PlayerFinger finger_;
    int frame_ = 0;
    int stillFrames_ = 0;
    const void* swappedFor_ = nullptr;
    const void* armedFor_ = nullptr; // the launcher bubble a skill was last asked for
    const void* firedFor_ = nullptr; // the launcher bubble last fired
    int retries_ = 0;                // fired again with the same bubble still loaded
    RowCol expected_;                // where the last shot was planned to attach
    std::vector<float> aims_;
    int swapsAsked_ = 0;
    std::array<int, 3> skillsArmed_{};
    std::set<int> played_; // levels this player has seen in play
};
