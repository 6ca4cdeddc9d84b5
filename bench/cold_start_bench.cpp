// Whole programs, timed from outside: the game's cold start to its first drawn frame of the menu against
// a bare SDL program's first frame (ratio cold_start), and the peak memory of a long headless play.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ratio.h"

extern char** environ;

namespace hotel::bench {
namespace {

std::filesystem::path here() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

struct Finished {
    double firstLine = -1;  // seconds from spawn to the program's first line on stdout
    long peakKb = 0;
    int status = -1;
};

// Starts a program with the offscreen video driver and silent audio, and times its first line.
Finished timeProgram(const std::vector<std::string>& args) {
    Finished f;
    int out[2];
    if (pipe(out) != 0) return f;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"};
    for (char** e = environ; *e; ++e)
        if (std::string s = *e; s.rfind("SDL_", 0) != 0 && s.rfind("ALSOFT_", 0) != 0) env.push_back(s);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return f;
    }
    char c = 0;
    while (read(out[0], &c, 1) == 1)
        if (c == '\n') {
            f.firstLine = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    while (read(out[0], &c, 1) == 1) {}
    close(out[0]);
    rusage usage{};
    wait4(pid, &f.status, 0, &usage);
    f.peakKb = usage.ru_maxrss;
    return f;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_ColdStart(benchmark::State& state) {
    const std::string game = (here() / "hotel").string(), bare = (here() / "bare_first_frame").string();
    std::vector<double> ours, raw;
    for (auto _ : state) {
        // In turn, so both see the same machine and the same warm file cache.
        const Finished g = timeProgram({game, "play", "--scene", "main", "--first-frame"});
        const Finished b = timeProgram({bare});
        if (g.firstLine < 0 || b.firstLine < 0) {
            state.SkipWithError("a program did not draw its first frame");
            return;
        }
        ours.push_back(g.firstLine);
        raw.push_back(b.firstLine);
    }
    const double o = median(ours), r = median(raw);
    state.counters["game_ms"] = o * 1e3;
    state.counters["bare_ms"] = r * 1e3;
    reportRatio("cold_start", o / r);
    reportFigure("first_frame", std::to_string(static_cast<int>(o * 1e3)) + " ms (bare SDL " +
                                    std::to_string(static_cast<int>(r * 1e3)) + " ms)");
}
BENCHMARK(BM_ColdStart)->Iterations(31)->Unit(benchmark::kMillisecond);

// Ten minutes of game time of the restless child through every scene and place, headless.
void BM_PeakMemoryOfAPlay(benchmark::State& state) {
    const std::string game = (here() / "hotel").string();
    long peak = 0;
    for (auto _ : state) {
        const Finished f = timeProgram({game, "soak", "--game-seconds", "600", "--seed", "1", "--quiet"});
        if (f.status != 0) {
            state.SkipWithError("the headless play did not end cleanly");
            return;
        }
        peak = std::max(peak, f.peakKb);
    }
    state.counters["peak_rss_mb"] = static_cast<double>(peak) / 1024;
    reportFigure("peak_rss_headless_play", std::to_string(peak / 1024) + " MB over 600 s of game time");
}
BENCHMARK(BM_PeakMemoryOfAPlay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hotel::bench
