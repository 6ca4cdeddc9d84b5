// The children of a guest's object, by what each shows: the one place that knows their order, which is
// the order of content/scenes/templates/character.json.
#pragma once

#include <cstddef>

namespace hotel::figure {

inline constexpr std::size_t kStanding = 0;
inline constexpr std::size_t kSitting = 1;
inline constexpr std::size_t kLying = 2;
// The instruments a guest plays, each a figure of its own.
inline constexpr std::size_t kTrumpet = 6;
inline constexpr std::size_t kGuitar = 7;
inline constexpr std::size_t kViolin = 8;

// Children of the sitting figure that show what the guest wears.
inline constexpr std::size_t kSittingShoes = 1;
inline constexpr std::size_t kSittingDress = 2;

}  // namespace hotel::figure
