/*
 * Decides how an attempt moves on: nextStep looks at the phase first, then at the moment and the
 * counts, and phaseAfter gives the phase its answer leads to. Neither keeps state, so the caller
 * has to store the new phase and pass it in next time; that is what stops a step such as Lock from
 * being answered twice.
 */
#include "level/LevelPhase.h"

LevelStep nextStep(LevelMoment moment, const GoalTally& tally, int shotsLeft, LevelPhase phase) {
    switch (phase) {
    case LevelPhase::Offering:
    case LevelPhase::Over:
        // The end is decided; only extra shots bring the attempt back to play.
        return LevelStep::None;
    case LevelPhase::Completing:
        // The win was settled when completion started, so the tally is not read again.
        return moment == LevelMoment::AtRest ? LevelStep::Win : LevelStep::None;
    case LevelPhase::SettingUp:
    case LevelPhase::Playing:
    case LevelPhase::WaitingForFlights:
        break;
    }
    switch (moment) {
    case LevelMoment::ShotSpent:
        // In WaitingForFlights the lock already holds, so a recount of shots answers None.
        return shotsLeft < 1 && !isEndLocked(phase) ? LevelStep::Lock : LevelStep::None;
    case LevelMoment::Removed:
        return tally.removed >= tally.goal && !isEndLocked(phase) ? LevelStep::Lock : LevelStep::None;
    case LevelMoment::Landed:
        return tally.landed >= tally.goal ? LevelStep::Complete : LevelStep::None;
    // The order matters: with goal 5, started 5, landed 3 and no shots left, the answer is
    // Complete, not OfferShots.
    case LevelMoment::AtRest:
        // Goal objects still in the air count: their level completes now, not as lost.
        if (tally.landed >= tally.goal || tally.started >= tally.goal) {
            return LevelStep::Complete;
        }
        // Enough were removed but too few took flight: the level is won without the completion
        // sequence.
        if (tally.removed >= tally.goal) {
            return LevelStep::Win;
        }
        return shotsLeft < 1 ? LevelStep::OfferShots : LevelStep::None;
    }
    return LevelStep::None;
}

LevelPhase phaseAfter(LevelStep step, LevelPhase phase) {
    switch (step) {
    case LevelStep::None:
        return phase;
    case LevelStep::Lock:
        return LevelPhase::WaitingForFlights;
    case LevelStep::Complete:
        return LevelPhase::Completing;
    case LevelStep::Win:
        return LevelPhase::Over;
    case LevelStep::OfferShots:
        return LevelPhase::Offering;
    }
    return phase;
}

const char* phaseName(LevelPhase phase) {
    switch (phase) {
    case LevelPhase::SettingUp:
        return "setting up";
    case LevelPhase::Playing:
        return "playing";
    case LevelPhase::WaitingForFlights:
        return "waiting for flights";
    case LevelPhase::Completing:
        return "completing";
    case LevelPhase::Offering:
        return "offering";
    case LevelPhase::Over:
        return "over";
    }
    return "?";
}
