// The menu at rest in a real X11 window (Xvfb when no display is set) against a bare SDL program waiting
// for events in a window of its own, at the same time (ratio idle_frame). Each side is the CPU of the thread
// that waits, so that nothing another benchmark left running, and nothing the game runs beside its loop,
// counts on either side; what the game's other threads did (the sound mixer playing the music) is given
// beside the ratio. Both wait through the same seconds, so a machine whose load changes weighs on both.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/window_loop.h"
#include "bench_window.h"
#include "ratio.h"
#include "thread_cpu.h"

extern char** environ;

namespace hotel::bench {
namespace {

constexpr int kSeconds = 10;

// bare_idle_wait, started beside us on the same display: it says "ready" once its window is up, waits the
// seconds asked once told to go, prints the CPU seconds its waiting took, and ends when let go.
class BareWait {
public:
    explicit BareWait(int seconds) {
        const std::string program = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bare_idle_wait").string();
        const std::string arg = std::to_string(seconds);
        int out[2], in[2];
        if (pipe(out) != 0) return;
        if (pipe(in) != 0) {
            close(out[0]);
            close(out[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(arg.c_str()), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(in[0]);
        if (pid_ > 0) {
            out_ = fdopen(out[0], "r");
            in_ = in[1];
        } else {
            close(out[0]);
            close(in[1]);
        }
    }
    ~BareWait() {
        letGo();
        if (out_) std::fclose(out_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    BareWait(const BareWait&) = delete;
    BareWait& operator=(const BareWait&) = delete;

    // Until its window is up and waiting.
    bool ready() { return line() == "ready"; }
    // Its measured wait begins.
    void go() {
        if (in_ >= 0 && write(in_, "go\n", 3) != 3) letGo();
    }
    // It closes its window and ends.
    void letGo() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }
    // Its CPU seconds, once it has waited.
    std::optional<double> waited() {
        const std::string text = line();
        if (text.empty()) return std::nullopt;
        return std::stod(text);
    }

private:
    std::string line() {
        char text[64];
        if (!out_ || !std::fgets(text, sizeof text, out_)) return {};
        std::string s(text);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        return s;
    }
    pid_t pid_ = 0;
    FILE* out_ = nullptr;
    int in_ = -1;
};

void BM_IdleFrame(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    Window w("main", true);
    SDL_ResetHint(SDL_HINT_RENDER_VSYNC);
    if (!w.ok()) {
        state.SkipWithError(("no X11 window: " + w.why).c_str());
        return;
    }
    WindowLoop loop(*w.window, *w.engine, *w.renderer);
    settle(loop);
    double looped = 0, beside = 0, waited = 0;
    LoopCounts idle;
    for (auto _ : state) {
        BareWait bare(kSeconds);
        if (!bare.ready()) {
            state.SkipWithError("the bare program opened no window");
            return;
        }
        loop.run(0.5);  // what the other window's coming did to ours (it covers ours)
        bare.go();
        const LoopCounts before = loop.counts();
        const OtherThreads others;
        // One stretch, as a child's menu rests: each run of the loop would begin with a wake of its own.
        const double t = threadCpuSeconds();
        loop.run(kSeconds);
        looped += threadCpuSeconds() - t;
        beside += others.secondsSince();
        idle.steps += loop.counts().steps - before.steps;
        idle.drawn += loop.counts().drawn - before.drawn;
        idle.sleeps += loop.counts().sleeps - before.sleeps;
        const auto bareCpu = bare.waited();
        if (!bareCpu) {
            state.SkipWithError("the bare program did not say what its wait cost");
            return;
        }
        waited += *bareCpu;
        // Its window goes only now: an expose of ours, outside the seconds measured.
        bare.letGo();
        loop.run(0.5);
    }
    const double seconds = kSeconds * static_cast<double>(state.iterations());
    const double ratio = waited > 0 ? looped / waited : 0;
    state.counters["ratio"] = ratio;
    state.counters["loop_share"] = looped / seconds;
    state.counters["steps"] = static_cast<double>(idle.steps);
    state.counters["drawn"] = static_cast<double>(idle.drawn);
    char note[200];
    std::snprintf(note, sizeof note,
                  "loop %.3f %% of a core, bare %.3f %%; %.1f wakes and %.1f steps a second, %llu frames drawn; the game's "
                  "other threads %.2f %%",
                  100 * looped / seconds, 100 * waited / seconds, static_cast<double>(idle.sleeps) / seconds,
                  static_cast<double>(idle.steps) / seconds, static_cast<unsigned long long>(idle.drawn),
                  100 * beside / seconds);
    reportRatio("idle_frame", ratio, note);
}
BENCHMARK(BM_IdleFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hotel::bench
