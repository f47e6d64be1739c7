#pragma once
// How one level attempt stands, from the board's intro to its result, and the one rule that moves
// it on: from the goal's counts, the shots left and the phase, what happens next. The rule is pure;
// the level controller tells it what it counted, when, and carries out the step it answers.
//
// The attempt ends in a fixed order: the moment the goal is met (its objects counted at removal)
// or the last shot is spent, the end lock holds (no pause dialog, no skills, no shots), and it is
// never lifted again except by extra shots from the out-of-shots offer.

/// Where an attempt stands; the order is the attempt's course.
enum class LevelPhase {
    SettingUp,         ///< the board runs its intro
    Playing,           ///< shots are fired
    WaitingForFlights, ///< the goal is met or the last shot spent: the shot, the falling bubbles
                       ///< and the goal objects are still on their way
    Completing,        ///< the completion sequence clears the field and throws the shots left
    Offering,          ///< out of shots: the out-of-shots offer or the rating prompt is open
    Over,              ///< the result, or a won level's rating prompt, has the screen
};

/// Whether phase holds the end lock: the pause dialog does not open, skills are not used, the
/// board does not fire.
[[nodiscard]] constexpr bool isEndLocked(LevelPhase phase) {
    return phase > LevelPhase::Playing;
}

/// The goal's three counts.
struct GoalTally {
    int removed = 0; ///< goal objects counted when their removal started
    int started = 0; ///< goal objects whose flight to the goal picture started
    int landed = 0;  ///< goal objects landed (tiles: lying bare), the count the HUD shows
    int goal = 0;    ///< the level's goal amount
};

/// What the attempt is told.
enum class LevelMoment {
    ShotSpent, ///< a shot left the launcher (or shots were counted again)
    Removed,   ///< a goal object's removal started
    Landed,    ///< the landed count changed (a flight landed, the tiles were counted again)
    AtRest,    ///< the board came to rest after the last shot, or after the completion
};

/// What happens next.
enum class LevelStep {
    None,       ///< nothing changes
    Lock,       ///< the end lock starts: wait for what is still on its way
    Complete,   ///< start the completion sequence
    Win,        ///< store the won level and show it
    OfferShots, ///< out of shots: the out-of-shots step (an offer the first time)
};

/// The step that follows moment in phase, with tally counted and shotsLeft shots.
[[nodiscard]] LevelStep nextStep(LevelMoment moment, const GoalTally& tally, int shotsLeft, LevelPhase phase);

/// The phase step leads to from phase (phase itself for None).
[[nodiscard]] LevelPhase phaseAfter(LevelStep step, LevelPhase phase);

/// The phase's name, for logs and test messages.
[[nodiscard]] const char* phaseName(LevelPhase phase);
