// Comparisons of our layer against the raw library: each prints "ratio NAME VALUE" after the benchmarks.
#pragma once

#include <string>

namespace hotel::bench {

// Records a ratio; the line is printed once all benchmarks have run (the last value of a name wins).
// A note (a figure that explains the ratio) is printed after the value, in brackets.
void reportRatio(const std::string& name, double value, const std::string& note = {});

}  // namespace hotel::bench
