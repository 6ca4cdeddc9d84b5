// The soundgen command line: soundgen RECIPE OUT.wav
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace hotel::soundgen {

// Arguments after the program name. Returns the exit code: 0 done, 1 a faulty recipe or an unwritable
// output (nothing is written), 2 a usage error. Messages go to err.
int runSoundgen(std::span<const std::string_view> args, std::ostream& err);

}  // namespace hotel::soundgen
