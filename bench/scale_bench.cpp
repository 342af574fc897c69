// Scaling a full response (16383 points, logarithmic frequency axis) into
// plot coordinates: extremes, logarithms and the mapping of every point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "platform/headless/headless_display.h"
#include "plotter/scaling.h"

namespace {

using namespace bodeplot;

// A low-pass response over three decades, as read from its file.
ResponseData readResponseOf(bool logFrequency) {
    ResponseData data;
    data.pointCount = maxPointCount;
    data.logFrequency = logFrequency;
    const auto size = static_cast<std::size_t>(maxPointCount) + 1;
    data.frequency.assign(size, 0.0f);
    data.amplitude.assign(size, 0.0f);
    data.phase.assign(size, 0.0f);
    for (std::size_t k = 1; k < size; ++k) {
        const double frequency = 10.0 * std::pow(10.0, 3.0 * static_cast<double>(k - 1) / (maxPointCount - 1));
        const double ratio = frequency / 1000.0;
        data.frequency[k] = static_cast<float>(frequency);
        data.amplitude[k] = static_cast<float>(-10.0 * std::log10(1.0 + ratio * ratio));
        data.phase[k] = static_cast<float>(-std::atan(ratio) * 180.0 / std::numbers::pi);
    }
    return data;
}

void scaleResponse(benchmark::State& state) {
    const ResponseData read = readResponseOf(state.range(0) != 0);
    HeadlessDisplay display({}, "", "");
    Console console(display);
    ResponseData data = read;
    for (auto _ : state) {
        state.PauseTiming();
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
    state.SetItemsProcessed(state.iterations() * maxPointCount);
}

BENCHMARK(scaleResponse)->Name("ScaleToPlot/logarithmic")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(scaleResponse)->Name("ScaleToPlot/linear")->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
