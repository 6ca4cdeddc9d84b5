// Envelope levels; decay and release fall along a squared curve, which sounds closer to a natural fade.
#include "soundgen/envelope.h"

#include <algorithm>

namespace hotel::soundgen {
namespace {

double fall(double x) { return (1 - x) * (1 - x); }

// Before the release: attack, decay, then the sustain level.
double held(const Envelope& e, double t) {
    if (t < e.attack) return t / e.attack;
    t -= e.attack;
    if (t < e.decay) return e.sustain + (1 - e.sustain) * fall(t / e.decay);
    return e.sustain;
}

}  // namespace

double envelopeLevel(const Envelope& envelope, double t, double duration) {
    if (t < 0 || t >= duration) return 0;
    const double release = std::min(envelope.release, duration);
    const double releaseAt = duration - release;
    if (t < releaseAt) return held(envelope, t);
    // A release that starts during the attack or decay falls from wherever the level got to.
    return held(envelope, releaseAt) * fall((t - releaseAt) / release);
}

}  // namespace hotel::soundgen
