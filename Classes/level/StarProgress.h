#pragma once
// The score bar and the stars of a level: the bar fills a third per star band. A threshold that is
// missing (read as 0) or not above 0 is a star no score earns; the stars are earned in order, and
// the bar stops where the stars stop, so the two always agree.

/// The bar percentage for score with the three star thresholds: a third of the bar per star
/// earned, the band towards the next earnable star filling in between; 100 with all three stars,
/// 0 for a negative score.
int progressPercent(int score, int star1, int star2, int star3);

/// Stars earned by score, 0 to 3: star n needs star n - 1, a threshold above 0 and score at or
/// above it.
int starsForScore(int score, int star1, int star2, int star3);
