/*
 * Takes CPU time from two places: the thread clock for the caller, and the scheduler's figures
 * under /proc/self/task for the rest, where an earlier snapshot is subtracted from a new one.
 */
#include "thread_cpu.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace hotel::bench {
namespace {

// The other threads' run time in seconds, by thread id, from the scheduler's nanosecond counts.
std::map<long, double> othersNow() {
    std::map<long, double> out;
    // The thread that asks is the one left out, so OtherThreads must be made and read on the same
    // thread.
    const long self = static_cast<long>(syscall(SYS_gettid));
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        const long tid = std::stol(task.path().filename().string());
        if (tid == self) continue;
        std::ifstream in(task.path() / "schedstat");
        double ns = 0;
        if (in >> ns) out[tid] = ns * 1e-9;
    }
    return out;
}

}  // namespace

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

OtherThreads::OtherThreads() : start_(othersNow()) {}

double OtherThreads::secondsSince() const {
    double sum = 0;
    for (const auto& [tid, now] : othersNow()) {
        const auto was = start_.find(tid);
        // A thread at 2.0 s then and 2.5 s now adds 0.5; one not in the snapshot adds its whole
        // time.
        sum += now - (was == start_.end() ? 0 : was->second);
    }
    return sum;
}

}  // namespace hotel::bench
