// The command line of the hotel binary: play, run and validate.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace hotel {

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hotel
