// Comparisons of our layer against the raw library: each prints "ratio NAME VALUE" after the benchmarks,
// then one table of every ratio against its goal.
#pragma once

#include <chrono>
#include <string>

namespace hotel::bench {

// Records a ratio; the line is printed once all benchmarks have run (the last value of a name wins).
// A note (a figure that explains the ratio) is printed after the value, in brackets.
void reportRatio(const std::string& name, double value, const std::string& note = {});
// An absolute figure printed beside the ratios ("peak_rss_headless_play 29 MB"), for what has no raw side.
void reportFigure(const std::string& name, const std::string& text);

// A measured stretch in seconds, for the ratios that time both sides by hand.
inline double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace hotel::bench
