// The shared random generator: uniform whole numbers, repeatable when seeded (./hotel run --seed N).
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace hotel {

class Random {
public:
    // Without a seed the generator starts from the system's entropy source.
    explicit Random(std::optional<std::uint64_t> seed);

    // A uniform whole number in [minInclusive, maxExclusive).
    // An empty range (maxExclusive <= minInclusive) returns minInclusive and draws nothing.
    int range(int minInclusive, int maxExclusive);

private:
    std::mt19937_64 engine_;
};

}  // namespace hotel
