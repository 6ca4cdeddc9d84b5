// The shared random generator.
#include "platform/services/random.h"

namespace hotel {

Random::Random(std::optional<std::uint64_t> seed) {
    if (seed) {
        engine_.seed(*seed);
        return;
    }
    // One 32-bit draw would leave most of the 64-bit engine's state predictable.
    std::random_device device;
    std::seed_seq sequence{device(), device(), device(), device(), device(), device(), device(), device()};
    engine_.seed(sequence);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
    return distribution(engine_);
}

}  // namespace hotel
