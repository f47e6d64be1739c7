#pragma once
// The behaviour codes of the bubble table's kind column.

/// An ordinary coloured bubble: matches in groups of three.
constexpr int kKindPlain = 0;
/// An air bubble: a shot flies through it and pops it.
constexpr int kKindAir = 1;
/// A lightning bubble: clears its whole row.
constexpr int kKindLightning = 2;
/// A stone: breaks when a neighbouring plain bubble pops.
constexpr int kKindStone = 3;
/// A black hole: swallows shots, breaks on the third.
constexpr int kKindBlackHole = 4;
/// A bubble with no rule of its own that pops in place when cut off (the goal bubble).
constexpr int kKindFree = 5;
/// A gem: changes colour or bursts with its neighbours.
constexpr int kKindGem = 6;
