// `hotel soak`: a restless child pressing everything, fast, for a long time, on the real scenes. It stops
// at the first sign of trouble and says which event of which seed brought it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace hotel {

struct SoakOptions {
    std::uint64_t events = 10000;
    std::uint64_t seed = 1;
    std::string scene = "main";
    std::optional<double> gameSeconds;  // also ends once this much game time has passed
    bool quiet = false;       // no progress lines
    bool everyPlace = false;
    std::uint64_t rateEvery = 100000;  // the summary gives the pace of each stretch of this many events  // also a fault: a scene or a place of the hotel never reached
};

// Exit codes: 0 clean, 1 a fault was found (printed with the seed and the event number), 2 bad options.
int runSoak(const SoakOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hotel
