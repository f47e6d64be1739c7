/*
 * Pins the rules that end a level, as tables run through two functions. nextStep turns a moment,
 * the goal tally, the shots left and the current phase into a step, and phaseAfter turns that step
 * into the next phase. A level that is won goes from Playing through WaitingForFlights and
 * Completing to Over, or skips phases on the way; one that runs out of shots ends up in Offering.
 */
#include "level/LevelPhase.h"

#include "support/LevelPhasePrint.h"

#include <gtest/gtest.h>

namespace {

using M = LevelMoment;
using P = LevelPhase;
using S = LevelStep;

// One row: the moment, tally, shots and phase go into nextStep, and step is what has to come out.
struct Case {
    const char* what;
    M moment;
    GoalTally tally; // removed, started, landed, goal
    // Shots left once the moment has happened: the last shot's ShotSpent row already holds 0.
    int shots;
    P phase;
    S step;
};

// The tally's counts run apart, and each moment looks at different ones. With a goal of 3, a
// removal that makes removed 3 while landed is 1 gives only Lock; Complete at Landed waits until
// landed is 3. At rest it is enough that the flights have started: {3, 3, 1, 3} completes, while
// {3, 2, 2, 3} has neither started nor landed 3 and goes straight to Win.
const Case kCases[] = {
    // A shot leaves the launcher.
    {"shots left: play on", M::ShotSpent, {0, 0, 0, 3}, 1, P::Playing, S::None},
    {"the last shot: the end lock starts", M::ShotSpent, {0, 0, 0, 3}, 0, P::Playing, S::Lock},
    {"already locked by the goal", M::ShotSpent, {3, 3, 0, 3}, 0, P::WaitingForFlights, S::None},
    {"the completion throws the shots left", M::ShotSpent, {3, 3, 3, 3}, 0, P::Completing, S::None},
    {"granted shots are counted while offered", M::ShotSpent, {0, 0, 0, 3}, 3, P::Offering, S::None},
    // A goal object's removal starts.
    {"not yet the goal", M::Removed, {2, 2, 1, 3}, 4, P::Playing, S::None},
    {"the goal is met as it pops", M::Removed, {3, 2, 1, 3}, 4, P::Playing, S::Lock},
    {"a goal of none is met by any removal", M::Removed, {0, 0, 0, 0}, 4, P::Playing, S::Lock},
    {"met while the last shot was on its way", M::Removed, {3, 3, 0, 3}, 0, P::WaitingForFlights, S::None},
    {"the completion's removals", M::Removed, {9, 9, 3, 3}, 0, P::Completing, S::None},
    // The landed count changes.
    {"a flight lands short of the goal", M::Landed, {3, 3, 2, 3}, 4, P::WaitingForFlights, S::None},
    {"the last flight lands", M::Landed, {3, 3, 3, 3}, 4, P::WaitingForFlights, S::Complete},
    {"tiles laid bare during play", M::Landed, {0, 0, 3, 3}, 4, P::Playing, S::Complete},
    {"more than the goal", M::Landed, {5, 5, 5, 3}, 4, P::Playing, S::Complete},
    {"the completion is not started twice", M::Landed, {3, 3, 3, 3}, 0, P::Completing, S::None},
    {"a covering shot takes one back", M::Landed, {1, 1, 0, 3}, 4, P::Playing, S::None},
    {"the end is decided: offered", M::Landed, {2, 2, 2, 3}, 0, P::Offering, S::None},
    {"the end is decided: over", M::Landed, {3, 3, 3, 3}, 0, P::Over, S::None},
    // The board at rest.
    {"out of shots, the goal not met", M::AtRest, {1, 1, 1, 3}, 0, P::WaitingForFlights, S::OfferShots},
    {"asked at rest during play", M::AtRest, {1, 1, 1, 3}, 0, P::Playing, S::OfferShots},
    {"goal objects still in the air", M::AtRest, {3, 3, 1, 3}, 0, P::WaitingForFlights, S::Complete},
    {"tiles laid bare by the last fall", M::AtRest, {0, 0, 1, 1}, 0, P::WaitingForFlights, S::Complete},
    {"a goal of none", M::AtRest, {0, 0, 0, 0}, 5, P::Playing, S::Complete},
    {"removed but never flown", M::AtRest, {3, 2, 2, 3}, 0, P::WaitingForFlights, S::Win},
    {"the completion is over", M::AtRest, {3, 3, 3, 3}, 0, P::Completing, S::Win},
    {"the completion is over before the flights land", M::AtRest, {3, 3, 1, 3}, 0, P::Completing, S::Win},
    {"shots left and no goal: nothing", M::AtRest, {1, 1, 1, 3}, 2, P::Playing, S::None},
    {"offered: asked again", M::AtRest, {1, 1, 1, 3}, 0, P::Offering, S::None},
    {"over: asked again", M::AtRest, {3, 3, 3, 3}, 0, P::Over, S::None},
    // The board's intro is not play yet, but the rule holds there too.
    {"the last shot during the intro", M::ShotSpent, {0, 0, 0, 3}, 0, P::SettingUp, S::Lock},
};

TEST(LevelPhaseTest, TheNextStepFollowsTheCountsTheShotsAndThePhase) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nextStep(c.moment, c.tally, c.shots, c.phase), c.step);
    }
}

TEST(LevelPhaseTest, EachStepLeadsToItsPhaseAndOnlyPlayHasNoEndLock) {
    // The starting phase matters only for None, which keeps it. Complete and Win are listed from
    // two phases each to show that both lead to the same place.
    const struct {
        S step;
        P from;
        P to;
    } steps[] = {
        {S::None, P::Playing, P::Playing},
        {S::None, P::Offering, P::Offering},
        {S::Lock, P::Playing, P::WaitingForFlights},
        {S::Complete, P::Playing, P::Completing},
        {S::Complete, P::WaitingForFlights, P::Completing},
        {S::Win, P::Completing, P::Over},
        {S::Win, P::WaitingForFlights, P::Over},
        {S::OfferShots, P::WaitingForFlights, P::Offering},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(phaseName(s.from));
        EXPECT_EQ(phaseAfter(s.step, s.from), s.to);
    }
    // SettingUp has no end lock either, which fits the row above where the last shot during the
    // intro still gives Lock.
    for (const P phase : {P::SettingUp, P::Playing}) {
        EXPECT_FALSE(isEndLocked(phase)) << phaseName(phase);
    }
    // These two lists are written out by hand, so a new phase is checked only once it is added to
    // one of them.
    for (const P phase : {P::WaitingForFlights, P::Completing, P::Offering, P::Over}) {
        EXPECT_TRUE(isEndLocked(phase)) << phaseName(phase);
    }
}

} // namespace
