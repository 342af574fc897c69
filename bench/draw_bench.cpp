// How long the picture takes: the drawing alone (frame and curves of the
// largest file the program reads), and a whole headless run of the program
// from start to the written PNG.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/headless_display.h"
#include "plotter/curves.h"
#include "plotter/frame.h"

extern char** environ;

namespace bodeplot {
namespace {

namespace fs = std::filesystem;

constexpr int largestPointCount = 16383;

// A first-order low-pass from 10 Hz to 10 kHz, its corner at 1 kHz, with the
// phase swinging through several turns so that the dashes cross the plot.
struct Sample {
    double frequency, amplitude, phase;
};

Sample responseAt(int i) {
    const double t = static_cast<double>(i) / (largestPointCount - 1);
    const double frequency = std::pow(10.0, 1.0 + 3.0 * t);
    const double ratio = frequency / 1000.0;
    const double amplitude = -10.0 * std::log10(1.0 + ratio * ratio);
    const double phase = -std::atan(ratio) * 180.0 / 3.14159265358979 + 170.0 * std::sin(40.0 * t);
    return {frequency, amplitude, phase};
}

// The same response as scaling leaves it: plot coordinates 48..588 across
// and 8..186 down.
ResponseData plottedResponse() {
    ResponseData data;
    data.pointCount = largestPointCount;
    data.logFrequency = true;
    data.frequency.assign(largestPointCount + 1, 0.0f);
    data.amplitude.assign(largestPointCount + 1, 0.0f);
    data.phase.assign(largestPointCount + 1, 0.0f);
    const double lowest = responseAt(0).amplitude;
    const double highest = responseAt(largestPointCount - 1).amplitude;
    for (int i = 0; i < largestPointCount; ++i) {
        const Sample s = responseAt(i);
        const auto k = static_cast<std::size_t>(i + 1);
        data.frequency[k] = static_cast<float>(48.0 + 540.0 * i / (largestPointCount - 1));
        data.amplitude[k] = static_cast<float>(186.0 - (s.amplitude - highest) / (lowest - highest) * 178.0);
        data.phase[k] = static_cast<float>(186.0 - (s.phase * 178.0 + 32040.0) / 360.0);
    }
    return data;
}

void BM_DrawFrameAndCurves(benchmark::State& state) {
    const ResponseData data = plottedResponse();
    HeadlessDisplay display({}, "", "");
    Console console(display);
    const PlotLimits limits = plotRectangle;
    const AxisLabels labels{10, 10000, 0, -40};
    for (auto _ : state) {
        drawFrame(console, limits, labels);
        drawCurves(console, data);
        benchmark::DoNotOptimize(console.graphics.bits.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2 * (largestPointCount - 1));
}
BENCHMARK(BM_DrawFrameAndCurves)->Unit(benchmark::kMicrosecond);

// The data file of the response: a negative count for the logarithmic axis,
// then one point a line, each line ended by a carriage return and a line feed.
fs::path writeResponseFile(const fs::path& directory) {
    const fs::path path = directory / "bench.dat";
    std::ofstream out(path, std::ios::binary);
    out << -largestPointCount << "\r\n";
    char line[96];
    for (int i = 0; i < largestPointCount; ++i) {
        const Sample s = responseAt(i);
        std::snprintf(line, sizeof line, "%.7g, %.7g, %.7g\r\n", s.frequency, s.amplitude, s.phase);
        out << line;
    }
    return path;
}

// Runs the program in `directory`, typing the data file's name at its prompt.
bool runProgram(const fs::path& directory) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string exe = BODEPLOT_EXE;
    std::string display = "--display=headless";
    std::string keys = "--keys=bench.dat\\r";
    std::string screenshot = "--screenshot=bench.png";
    char* argv[] = {exe.data(), display.data(), keys.data(), screenshot.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_WholeHeadlessRun(benchmark::State& state) {
    const fs::path directory = fs::temp_directory_path() / ("bodeplot-bench-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    writeResponseFile(directory);
    for (auto _ : state) {
        if (!runProgram(directory)) {
            state.SkipWithError("the program did not run to its end");
            break;
        }
    }
    if (!fs::exists(directory / "bench.png")) state.SkipWithError("no picture was written");
    fs::remove_all(directory);
}
BENCHMARK(BM_WholeHeadlessRun)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bodeplot
