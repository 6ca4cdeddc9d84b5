// The benchmark program: Google Benchmark's runner, then the ratio lines of the comparisons.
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
}  // namespace

void reportRatio(const std::string& name, double value, const std::string& note) { ratios()[name] = {value, note}; }

}  // namespace hotel::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& [name, r] : hotel::bench::ratios()) {
        std::printf("ratio %s %.3f", name.c_str(), r.value);
        if (!r.note.empty()) std::printf(" (%s)", r.note.c_str());
        std::printf("\n");
    }
    return 0;
}
