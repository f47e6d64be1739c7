/*
 * Scales lrand48 draws to fractions and list indexes; a count of 0 also yields index 0.
 */
#include "board/Random.h"

#include <cmath>
#include <cstdlib>

float uniformRandom() {
    // 2^-31: lrand48 yields 31 bits.
    return static_cast<float>(lrand48()) * 4.656612873077393e-10f;
}

int randomIndex(int count) {
    const int index = static_cast<int>(std::floor(uniformRandom() * static_cast<float>(count)));
    return index >= count ? 0 : index;
}
