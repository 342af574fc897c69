// What --info and --csv cost beyond reading the file, on the largest
// response: the figures worked out, and written as text, JSON and CSV.
#include <benchmark/benchmark.h>

#include <string>

#include "low_pass.h"
#include "plotter/figures.h"
#include "plotter/figures_format.h"

namespace bodeplot {
namespace {

void computeTheFigures(benchmark::State& state) {
    const ResponseData data = lowPassResponse(true);
    for (auto _ : state) {
        // Worked out anew from the same constant data each pass; handing the result to
        // DoNotOptimize keeps the compiler from dropping a call whose result is otherwise unused.
        ResponseFigures figures = computeFigures(data, data.pointCount);
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(computeTheFigures)->Unit(benchmark::kMicrosecond);

void writeTheFigures(benchmark::State& state) {
    const ResponseData data = lowPassResponse(true);
    // Worked out once, before the loop, so that only the writing is timed.
    const ResponseFigures figures = computeFigures(data, data.pointCount);
    // The benchmark's argument picks the format: 0 writes text, 1 writes JSON.
    const bool json = state.range(0) != 0;
    for (auto _ : state) {
        std::string text = json ? figuresJson("lowpass.dat", figures) : figuresText("lowpass.dat", figures);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(writeTheFigures)->ArgName("json")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void writeThePointsAsCsv(benchmark::State& state) {
    const ResponseData data = lowPassResponse(true);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string csv = pointsCsv(data, data.pointCount);
        // Overwritten, not summed: the data stays the same between passes, so the last size is
        // that of one CSV, which the counter reports.
        bytes = csv.size();
        benchmark::DoNotOptimize(csv.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(writeThePointsAsCsv)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bodeplot
