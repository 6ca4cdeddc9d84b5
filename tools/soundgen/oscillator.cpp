// Oscillators; square and saw use PolyBLEP corrections so their edges do not alias into harsh highs.
#include "soundgen/oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace hotel::soundgen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Smooths the jump of a wave that steps at phase 0; dt is the phase step per sample.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

}  // namespace

Oscillator::Oscillator(Wave wave, const std::vector<double>& harmonics, std::uint32_t seed)
    : wave_(wave), harmonics_(harmonics), noise_(seed) {
    const double sum = std::accumulate(harmonics_.begin(), harmonics_.end(), 0.0);
    if (sum > 0) harmonicsScale_ = 1 / sum;
}

double Oscillator::harmonicsAt(double hz) const {
    double sum = 0;
    for (std::size_t k = 0; k < harmonics_.size(); ++k) {
        const double partial = static_cast<double>(k + 1);
        if (partial * hz >= kSampleRate / 2.0) break;
        sum += harmonics_[k] * std::sin(kTwoPi * partial * phase_);
    }
    return sum * harmonicsScale_;
}

double Oscillator::next(double hz) {
    const double dt = std::min(hz / kSampleRate, 0.5);
    double value = 0;
    switch (wave_) {
    case Wave::Sine:
        value = std::sin(kTwoPi * phase_);
        break;
    case Wave::Square: {
        const double shifted = std::fmod(phase_ + 0.5, 1.0);
        value = (phase_ < 0.5 ? 1.0 : -1.0) + polyBlep(phase_, dt) - polyBlep(shifted, dt);
        break;
    }
    case Wave::Triangle: {
        // Starts at zero like the sine, so a note opens without a step.
        const double shifted = std::fmod(phase_ + 0.75, 1.0);
        value = 4 * std::abs(shifted - 0.5) - 1;
        break;
    }
    case Wave::Saw: {
        const double shifted = std::fmod(phase_ + 0.5, 1.0);
        value = 2 * shifted - 1 - polyBlep(shifted, dt);
        break;
    }
    case Wave::Noise:
        // Scaled by hand rather than through a distribution, whose output differs between libraries.
        value = static_cast<double>(noise_()) / static_cast<double>(std::mt19937::max()) * 2 - 1;
        break;
    case Wave::Harmonics:
        value = harmonicsAt(hz);
        break;
    }
    phase_ += dt;
    if (phase_ >= 1) phase_ -= 1;
    return value;
}

}  // namespace hotel::soundgen
