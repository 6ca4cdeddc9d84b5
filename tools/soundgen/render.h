// Renders a recipe into samples: every note of every voice, mixed, edge-faded and normalised.
#pragma once

#include <cstddef>
#include <vector>

#include "soundgen/recipe.h"

namespace hotel::soundgen {

// Length of the rendered clip in samples at kSampleRate.
std::size_t clipSamples(const Recipe& recipe);
double clipSeconds(const Recipe& recipe);

// Mono samples in -1..1 whose peak is the recipe's peak level (unless the mix is silent).
std::vector<float> render(const Recipe& recipe);

}  // namespace hotel::soundgen
