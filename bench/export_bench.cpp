// How long a picture takes to encode: the headless screenshot's 640 x 200,
// and an export's 640 x 400 (every row twice) and --scale=3, of a drawn plot.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/png_file.h"
#include "plotter/picture_run.h"

namespace bodeplot {
namespace {

void encodePlot(benchmark::State& state) {
    PictureRun drawing;
    const std::string failure = drawPlotPicture(drawing, NamedDataFile{BODEPLOT_SOURCE_DIR "/examples/lowpass2.dat", 0});
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    const PlotPicture picture = finishedPicture(drawing);
    const int scale = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::vector<unsigned char> png;
    std::string error;
    for (auto _ : state) {
        encodeOneBitPng(png, picture.bits, picture.width, picture.height, picture.rowBytes,
                        Rgb{255, 255, 255}, scale, height, error);
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(encodePlot)->Args({1, 1})->Args({1, 2})->Args({3, 6})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bodeplot
