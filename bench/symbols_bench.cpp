// How long the plot in symbols takes to make, and how many bytes it is, as
// the terminal display lays it out: fitted at 60 x 20, at 80 x 22 (three
// pairs of rows in one), 80 x 24 (two rows in one), 80 x 25
// (scale 1), 200 x 50 (scale 2) and 400 x 125 (scale 5), in UTF-8 symbols.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/terminal/terminal_picture.h"
#include "tests/picture_checks.h"

namespace bodeplot {
namespace {

void symbolsPicture(benchmark::State& state) {
    const GraphicsScreen plot = testkit::exampleDrawn();
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    std::string term = "TERM=screen";
    char* environment[] = {term.data(), nullptr};
    const TerminalPicture picture(environment, true);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const SymbolLayout layout = layoutSymbols(columns, rows, 10, 20, plot.bits.data(), plot.characters.data());
        const std::string out = picture.convertLaidOut(plot.bits.data(), layout, plot.characters.data());
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(symbolsPicture)
    ->Name("symbols_picture")
    ->Args({60, 20})
    ->Args({80, 22})
    ->Args({80, 24})
    ->Args({80, 25})
    ->Args({200, 50})
    ->Args({400, 125})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bodeplot
