// CPU time by thread: what one side of a comparison did itself, apart from threads that other benchmarks
// of the same program left running, or that the game runs beside its loop (the sound mixer, workers).
#pragma once

#include <map>

namespace hotel::bench {

// CPU seconds the calling thread has used.
double threadCpuSeconds();

// CPU seconds of every thread of the process but the caller, from when it was made.
class OtherThreads {
public:
    OtherThreads();
    // CPU seconds they used since then (a thread started meanwhile counts from its start).
    double secondsSince() const;

private:
    std::map<long, double> start_;
};

}  // namespace hotel::bench
