#pragma once
// A player that plays as a person does, for judging how hard a level is for people. In a level it
// waits, as the smart player, until the board takes a shot; it looks at the shots a person would
// see (HumanPlanner: direct shots and single banks, judged by what they do at once), picks one of
// its best few at random with a softmax over their scores, and fires with an aim error drawn from a
// normal distribution. It swaps the ready bubbles only when the waiting one is plainly the better
// shot, and spends a skill it holds only in a level's last shots when one clearly helps, once a
// level. Around the levels it takes the same way on through the dialogs as the other players
// (PlayerSteps) and fires through the same touches (AimTouch). Its random numbers come from a
// generator of its own seeded by the run's seed, so a seed plays the same game and the game's own
// draws (board/Random.h) are not disturbed.

#include "HumanPlanner.h"
#include "PlayerSteps.h"
#include "ShotPlanner.h"

#include <cstdint>
#include <vector>

class GameBubbleshooterLayer;
class MapLayer;

/// How the human model plays.
struct HumanTraits {
    /// The standard deviation of the aim angle around the chosen aim, in degrees. 2.5 by default:
    /// a finger's touch point on a phone screen scatters with about 1.5 mm standard deviation (Bi,
    /// Li and Zhai, "FFitts law: modeling finger touch with Fitts' law", CHI 2013), and the finger
    /// lets go some 35 mm from the launcher (the middle of the field on a 6-inch phone, whose 720
    /// design units are about 65 mm wide): atan(1.5 / 35) = 2.5 degrees.
    float aimErrorDegrees = 2.5f;
    /// The softmax temperature over the scores of the best few options (score points; ten are one
    /// popped bubble); 0 always takes the best.
    float temperature = 10.0f;
};

/// Plays every frame once started.
class HumanPlayer {
public:
    /// Starts looking at the game every frame, the first time after firstDelay seconds, playing
    /// with traits and random numbers from seed.
    HumanPlayer(float firstDelay, unsigned long seed, HumanTraits traits = {});
    ~HumanPlayer();
    HumanPlayer(const HumanPlayer&) = delete;
    HumanPlayer& operator=(const HumanPlayer&) = delete;

    /// The aim of every shot fired so far, in radians, in order (the error included).
    const std::vector<float>& aims() const { return aims_; }
    /// Shots fired so far.
    int shotsFired() const { return static_cast<int>(aims_.size()); }
    /// Swaps of the ready bubbles asked for so far.
    int swapsAsked() const { return swapsAsked_; }
    /// Skills armed so far.
    int skillsArmed() const { return skillsArmed_; }

    /// The index of the option picked from scores (best first) by a softmax at temperature, for a
    /// uniform number u in [0, 1).
    [[nodiscard]] static std::size_t softmaxPick(const std::vector<float>& scores, float temperature,
                                                 double u);

private:
    void act();
    void playShot(GameBubbleshooterLayer& level, MapLayer& board);
    bool armASkill(GameBubbleshooterLayer& level, const MapLayer& board, const std::vector<AimPath>& fan,
                   const ShotGoal& goal, float plain);
    double uniform();
    double normal();

    HumanTraits traits_;
    PlayerFinger finger_;
    std::uint64_t random_;
    int frame_ = 0;
    int stillFrames_ = 0;
    const void* swappedFor_ = nullptr;
    const void* firedFor_ = nullptr;
    const void* skillLevel_ = nullptr; // the level attempt a skill was spent in
    int retries_ = 0;
    std::vector<float> aims_;
    int swapsAsked_ = 0;
    int skillsArmed_ = 0;
};
