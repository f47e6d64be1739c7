#pragma once
// Test messages name the level's phases and steps instead of printing their numbers.

#include "level/LevelPhase.h"

#include <ostream>

inline void PrintTo(LevelPhase phase, std::ostream* out) {
    *out << phaseName(phase);
}

inline void PrintTo(LevelStep step, std::ostream* out) {
    switch (step) {
    case LevelStep::None:
        *out << "none";
        return;
    case LevelStep::Lock:
        *out << "lock";
        return;
    case LevelStep::Complete:
        *out << "complete";
        return;
    case LevelStep::Win:
        *out << "win";
        return;
    case LevelStep::OfferShots:
        *out << "offer shots";
        return;
    }
}
