// Time from process start to the first frame of a small dialog on the
// desktop. Needs an X server (the headless benchmarks beside it do not):
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bench/display/display_bench
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

extern char** environ;

namespace {

double MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Starts the probe and returns the milliseconds from just before the spawn
// to its first frame, or a negative value on failure.
double OneLaunch() {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(FIELDBUS_PROBE_PATH), nullptr};
    double started = MonotonicMs();
    pid_t child = 0;
    int spawned = posix_spawn(&child, FIELDBUS_PROBE_PATH, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    std::string text;
    char buffer[64];
    ssize_t got;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) return -1;
    return std::strtod(text.c_str(), nullptr) - started;
}

void BM_FirstFrameOfSmallDialog(benchmark::State& state) {
    const char* x = std::getenv("DISPLAY");
    if (!x || !*x) {
        state.SkipWithError("needs an X server: run under xvfb-run -a");
        return;
    }
    for (auto _ : state) {
        double ms = OneLaunch();
        if (ms < 0) {
            state.SkipWithError("the probe did not show its dialog");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_FirstFrameOfSmallDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
