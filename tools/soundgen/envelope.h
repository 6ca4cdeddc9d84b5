// The loudness of a note over its life: attack, decay, sustain and a release that ends with the note.
#pragma once

#include "soundgen/recipe.h"

namespace hotel::soundgen {

// Level 0..1 at time t into a note lasting duration seconds. The release is taken from the note's end,
// so a note is silent again exactly when its duration is over.
double envelopeLevel(const Envelope& envelope, double t, double duration);

}  // namespace hotel::soundgen
