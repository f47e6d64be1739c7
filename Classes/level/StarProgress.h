#pragma once
// The score bar and the stars of a level: the bar fills a third per star band.

/// The bar percentage for score with the three star thresholds: a third of the bar per band, tried
/// from the first star up, 100 past them all, 0 for a negative score.
int progressPercent(int score, int star1, int star2, int star3);

/// Stars earned by score: 3, 2, 1 or 0.
int starsForScore(int score, int star1, int star2, int star3);
