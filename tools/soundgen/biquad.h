// A biquad low-pass or high-pass filter whose cutoff may move while it runs.
#pragma once

#include "soundgen/recipe.h"

namespace hotel::soundgen {

class Biquad {
public:
    Biquad(Filter::Kind kind, double cutoffHz, double q);

    void setCutoff(double hz);
    double process(double x);

private:
    Filter::Kind kind_;
    double q_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

}  // namespace hotel::soundgen
