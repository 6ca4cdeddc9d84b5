// Note names to frequencies: equal temperament with A4 = 440 Hz.
#pragma once

#include <optional>
#include <string_view>

namespace hotel::soundgen {

// "A4", "C#5", "Eb3", "C-1" ... Empty for anything else.
std::optional<double> noteFrequency(std::string_view name);

}  // namespace hotel::soundgen
