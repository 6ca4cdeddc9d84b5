// The benchmark program: Google Benchmark's runner, then the ratio lines of the comparisons.
#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "ratio.h"

namespace hotel::bench {
namespace {
std::map<std::string, double>& ratios() {
    static std::map<std::string, double> table;
    return table;
}
}  // namespace

void reportRatio(const std::string& name, double value) { ratios()[name] = value; }

}  // namespace hotel::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& [name, value] : hotel::bench::ratios()) std::printf("ratio %s %.3f\n", name.c_str(), value);
    return 0;
}
