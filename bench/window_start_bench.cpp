// What the first try of the Wayland driver, in a child process, adds to the
// window's start: the child alone (fork, wait, a trivial attempt), and, with
// a compositor named by WAYLAND_DISPLAY, SDL's Wayland start tried in a child
// against the same start in the process itself.
//   WAYLAND_DISPLAY=... build/bench/bodeplot_bench --benchmark_filter=Start
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/window/window_probe.h"

namespace bodeplot {
namespace {

bool nothing() { return true; }

void BM_StartChildProcessTryOfNothing(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tryInChildProcess(nothing, 3000));
}
BENCHMARK(BM_StartChildProcessTryOfNothing)->Unit(benchmark::kMillisecond);

bool waylandStarts() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool haveWayland(benchmark::State& state) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && *wayland != '\0') return true;
    state.SkipWithError("no WAYLAND_DISPLAY");
    return false;
}

void BM_StartWaylandInChildProcess(benchmark::State& state) {
    if (!haveWayland(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(tryInChildProcess(waylandStarts, 3000));
}
BENCHMARK(BM_StartWaylandInChildProcess)->Unit(benchmark::kMillisecond);

void BM_StartWaylandInProcess(benchmark::State& state) {
    if (!haveWayland(state)) return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(waylandStarts());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}
BENCHMARK(BM_StartWaylandInProcess)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bodeplot
