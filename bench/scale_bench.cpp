// Scaling a full response (16383 points, logarithmic frequency axis) into
// plot coordinates: extremes, logarithms and the mapping of every point.
#include <benchmark/benchmark.h>

#include "low_pass.h"
#include "platform/headless/headless_display.h"
#include "plotter/scaling.h"

namespace {

using namespace bodeplot;

void scaleResponse(benchmark::State& state) {
    // Argument 1 gives the logarithmic frequency axis, 0 the linear one.
    const ResponseData read = lowPassResponse(state.range(0) != 0);
    HeadlessDisplay display({}, "", "");
    Console console(display);
    ResponseData data = read;
    for (auto _ : state) {
        state.PauseTiming();
        // Scaling rewrites these arrays in place, so each pass needs the values as read again, or
        // it would scale its own output. The copying is kept out of the timing; the point count
        // and axis kind stay from the first copy.
        data.frequency = read.frequency;
        data.amplitude = read.amplitude;
        data.phase = read.phase;
        state.ResumeTiming();
        PlotLimits limits;
        AxisLabels labels;
        scaleToPlot(console, data, limits, labels);
        benchmark::DoNotOptimize(data.phase.data());
        benchmark::ClobberMemory();
    }
    // Counts points, so the rate shown is points per second.
    state.SetItemsProcessed(state.iterations() * maxPointCount);
}

BENCHMARK(scaleResponse)->Name("ScaleToPlot/logarithmic")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(scaleResponse)->Name("ScaleToPlot/linear")->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
