// How long a picture takes to encode: the headless screenshot's 640 x 200,
// and an export's 640 x 400 (every row twice) and --scale=3, of a drawn plot.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/headless/headless_display.h"
#include "platform/png_file.h"
#include "plotter/run.h"

namespace bodeplot {
namespace {

void encodePlot(benchmark::State& state) {
    HeadlessDisplay display({}, {}, {});
    PlotterRun run(display);
    const std::string failure = drawPlotOfFile(run, NamedDataFile{BODEPLOT_SOURCE_DIR "/examples/lowpass2.dat", 0});
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    const int scale = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::vector<unsigned char> png;
    std::string error;
    for (auto _ : state) {
        encodeOneBitPng(png, run.console.graphics.bits.data(), rasterWidth, rasterHeight, rasterRowBytes,
                        Rgb{255, 255, 255}, scale, height, error);
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(encodePlot)->Args({1, 1})->Args({1, 2})->Args({3, 6})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bodeplot
