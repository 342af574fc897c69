// What a band costs: one zoom step on the largest file, from the gesture
// (the view's call) to the new plot drawn in the screen's raster with its
// readout table, in and out in turn; and an export's drawing and encoding
// with and without --band taking every point.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "low_pass.h"
#include "platform/kit/plot_view.h"
#include "platform/kit/script_display.h"
#include "platform/png_file.h"
#include "plotter/figures_format.h"
#include "plotter/picture_run.h"

namespace bodeplot {
namespace {

void zoomStep(benchmark::State& state) {
    // It keeps the view as a front end does.
    HiddenDisplay display;
    PlotterRun run(display);
    run.file = lowPassResponse(true);
    run.data = run.file;
    run.asRead = run.data;
    drawPlot(run);
    display.showBand(shownBand(run));
    display.showReadout(buildReadoutTable(run.readout, run.asRead, run.data, run.console.graphics));
    bool in = true;
    for (auto _ : state) {
        const std::optional<BandChoice> choice = zoomBand(display.view(), 400, in ? 1 : -1);
        if (!choice || !showChosenBand(run, *choice)) {
            state.SkipWithError("the step changed nothing");
            return;
        }
        in = !in;
    }
}
BENCHMARK(zoomStep)->Unit(benchmark::kMillisecond);

// The largest file, written once as a data file.
const std::string& largestFile() {
    static const std::string path = [] {
        const ResponseData data = lowPassResponse(true);
        std::string text = "-" + std::to_string(data.pointCount) + "\r\n";
        for (std::size_t k = 1; k < data.frequency.size(); ++k) {
            text += floatJson(data.frequency[k]) + "," + floatJson(data.amplitude[k]) + "," + floatJson(data.phase[k]) +
                    "\r\n";
        }
        std::string name = "/tmp/bodeplot-zoom-bench.dat";
        if (std::FILE* file = std::fopen(name.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), file);
            std::fclose(file);
        }
        return name;
    }();
    return path;
}

// range(0): 1 with --band taking every point.
void exportLargest(benchmark::State& state) {
    const std::optional<FrequencyBand> band =
        state.range(0) != 0 ? std::optional<FrequencyBand>(FrequencyBand{}) : std::nullopt;
    std::vector<unsigned char> png;
    for (auto _ : state) {
        PictureRun drawing;
        const std::string failure = drawPlotPicture(drawing, NamedDataFile{largestFile(), 0}, band);
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
        const PlotPicture picture = finishedPicture(drawing);
        std::string error;
        encodeOneBitPng(png, picture.bits, picture.width, picture.height, picture.rowBytes, Rgb{255, 255, 255}, 1, 2,
                        error);
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(exportLargest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bodeplot
