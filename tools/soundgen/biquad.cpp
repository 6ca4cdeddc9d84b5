// A biquad filter after the well-known audio cookbook formulas, in transposed direct form II.
#include "soundgen/biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hotel::soundgen {

Biquad::Biquad(Filter::Kind kind, double cutoffHz, double q) : kind_(kind), q_(q) { setCutoff(cutoffHz); }

void Biquad::setCutoff(double hz) {
    // Near Nyquist the formulas lose stability.
    const double w0 = 2 * std::numbers::pi * std::min(hz, 0.45 * kSampleRate) / kSampleRate;
    const double cosw = std::cos(w0);
    const double alpha = std::sin(w0) / (2 * q_);
    const double a0 = 1 + alpha;
    if (kind_ == Filter::Kind::LowPass) {
        b0_ = (1 - cosw) / 2 / a0;
        b1_ = (1 - cosw) / a0;
    } else {
        b0_ = (1 + cosw) / 2 / a0;
        b1_ = -(1 + cosw) / a0;
    }
    b2_ = b0_;
    a1_ = -2 * cosw / a0;
    a2_ = (1 - alpha) / a0;
}

double Biquad::process(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

}  // namespace hotel::soundgen
