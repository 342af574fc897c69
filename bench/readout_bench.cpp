// The readout of the largest file the program reads (16383 points): making
// its table once the plot is drawn, the table's size, and one lookup of the
// point under the pointer; for a spread-out response and for one whose
// points nearly all share a single column.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "low_pass.h"
#include "platform/headless/headless_display.h"
#include "platform/kit/readout_text.h"
#include "plotter/curves.h"
#include "plotter/frame.h"
#include "plotter/readout.h"
#include "plotter/scaling.h"

namespace {

using namespace bodeplot;

// A low-pass response over three decades on a logarithmic axis; crowded:
// on a linear axis from 0 to 1000 with every point but the ends at 1.
ResponseData responseOf(bool crowded) {
    ResponseData data = lowPassResponse(!crowded);
    if (crowded) {
        for (std::size_t k = 1; k < data.frequency.size(); ++k) {
            data.frequency[k] = k == 1 ? 0.0f : k + 1 == data.frequency.size() ? 1000.0f : 1.0f;
        }
    }
    return data;
}

struct DrawnPlot {
    explicit DrawnPlot(bool crowded) : asRead(responseOf(crowded)), plotted(asRead) {
        PlotLimits limits;
        AxisLabels labels;
        scaleToPlot(console, plotted, limits, labels);
        drawFrame(console, limits, labels);
        drawCurves(console, plotted);
    }
    HeadlessDisplay display{{}, "", ""};
    Console console{display};
    ResponseData asRead;
    ResponseData plotted;
};

// The marks, and the values as read that the table points into.
double tableBytes(const ReadoutStore& store, const ResponseData& asRead) {
    const std::size_t marks = (store.amplitude.capacity() + store.phase.capacity()) * sizeof(ReadoutMark);
    const std::size_t values =
        (asRead.frequency.capacity() + asRead.amplitude.capacity() + asRead.phase.capacity()) * sizeof(float);
    return static_cast<double>(marks + values);
}

void buildTable(benchmark::State& state) {
    const DrawnPlot plot(state.range(0) != 0);
    ReadoutStore store;
    for (auto _ : state) {
        const ReadoutTable table = buildReadoutTable(store, plot.asRead, plot.plotted, plot.console.graphics);
        benchmark::DoNotOptimize(table.markCount);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = tableBytes(store, plot.asRead);
    state.SetItemsProcessed(state.iterations() * maxPointCount);
}

// Every pixel of the plot rectangle in turn, a fresh column each time.
void lookUp(benchmark::State& state) {
    const DrawnPlot plot(state.range(0) != 0);
    ReadoutStore store;
    const ReadoutTable table = buildReadoutTable(store, plot.asRead, plot.plotted, plot.console.graphics);
    int x = table.left, y = table.top;
    for (auto _ : state) {
        std::optional<Readout> readout = readoutAt(table, x, y);
        benchmark::DoNotOptimize(readout);
        x = x == table.right ? table.left : x + 1;
        y = y == table.bottom ? table.top : y + 1;
    }
}

BENCHMARK(buildTable)->Name("BuildReadoutTable/spread")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(buildTable)->Name("BuildReadoutTable/crowded")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(lookUp)->Name("ReadoutLookup/spread")->Arg(0);
BENCHMARK(lookUp)->Name("ReadoutLookup/crowded")->Arg(1);

}  // namespace
