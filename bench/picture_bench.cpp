// How long a terminal picture of the example's plot takes to make, and how
// many bytes it is: scaled to the terminal and encoded as sixels (libchafa)
// or as a kitty PNG, at 80 x 25 and 200 x 60 cells of 10 x 20 pixels, and
// shrunk in xterm's default 80 x 24 cells of 6 x 13.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/terminal/terminal_image.h"
#include "tests/picture_checks.h"

namespace bodeplot {
namespace {

template <bool sixels>
void terminalPicture(benchmark::State& state) {
    const GraphicsScreen plot = testkit::exampleDrawn();  // the example as scaling leaves it
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const int cellWidth = static_cast<int>(state.range(2));
    const int cellHeight = static_cast<int>(state.range(3));
    std::size_t bytes = 0;
    for (auto _ : state) {
        // As the terminal display lays it out: sixels keep off the last row.
        const ImageLayout layout =
            layoutImage(columns, sixels ? rows - 1 : rows, cellWidth, cellHeight, 0, 0, sixels ? 6 : 1);
        const OneBitImage image = pictureImage(plot.bits.data(), layout);
        const std::string out = sixels ? sixelImage(image) : kittyImage(image);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(terminalPicture<true>)
    ->Name("sixel_picture")
    ->Args({80, 25, 10, 20})
    ->Args({200, 60, 10, 20})
    ->Args({80, 24, 6, 13})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(terminalPicture<false>)
    ->Name("kitty_picture")
    ->Args({80, 25, 10, 20})
    ->Args({200, 60, 10, 20})
    ->Args({71, 22, 9, 18})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bodeplot
