// One note's sound source: a band-limited wave, a sum of partials, or white noise.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "soundgen/recipe.h"

namespace hotel::soundgen {

class Oscillator {
public:
    Oscillator(Wave wave, const std::vector<double>& harmonics, std::uint32_t seed);

    // The next sample, in -1..1, at the given frequency (ignored by noise).
    double next(double hz);

private:
    double harmonicsAt(double hz) const;

    Wave wave_;
    std::vector<double> harmonics_;
    double harmonicsScale_ = 1;
    double phase_ = 0;  // 0..1
    std::mt19937 noise_;
};

}  // namespace hotel::soundgen
