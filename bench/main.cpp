// The benchmark program: Google Benchmark's runner, then the ratio lines of the comparisons, the
// absolute figures, and a table of every ratio against its goal.
#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "ratio.h"

namespace hotel::bench {
namespace {
struct Reported {
    double value;
    std::string note;
};

std::map<std::string, Reported>& ratios() {
    static std::map<std::string, Reported> table;
    return table;
}
std::map<std::string, std::string>& figures() {
    static std::map<std::string, std::string> table;
    return table;
}

// The most each ratio may be. A ratio with no goal here is printed with none.
const std::map<std::string, double> kGoals = {
    {"busy_frame", 1.5},    {"cold_start", 2.0},       {"draw_overhead", 1.2}, {"idle_frame", 1.5},
    {"pileup_frame", 1.15}, {"physics_overhead", 1.3},
};
}  // namespace

void reportRatio(const std::string& name, double value, const std::string& note) { ratios()[name] = {value, note}; }
void reportFigure(const std::string& name, const std::string& text) { figures()[name] = text; }

}  // namespace hotel::bench

int main(int argc, char** argv) {
    using namespace hotel::bench;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& [name, r] : ratios()) {
        std::printf("ratio %s %.3f", name.c_str(), r.value);
        if (!r.note.empty()) std::printf(" (%s)", r.note.c_str());
        std::printf("\n");
    }
    for (auto& [name, text] : figures()) std::printf("figure %s %s\n", name.c_str(), text.c_str());
    std::printf("\n%-18s %8s %6s  %s\n", "ratio", "value", "goal", "held");
    for (auto& [name, r] : ratios()) {
        auto goal = kGoals.find(name);
        if (goal == kGoals.end()) {
            std::printf("%-18s %8.3f %6s  %s\n", name.c_str(), r.value, "-", "-");
            continue;
        }
        std::printf("%-18s %8.3f %6.2f  %s\n", name.c_str(), r.value, goal->second,
                    r.value <= goal->second ? "yes" : "NO");
    }
    return 0;
}
